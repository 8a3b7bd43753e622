// Table 项目明细规则 without custom columns, as tests and benchmarks lay it into a system database.
#pragma once

namespace qortest {

inline constexpr const char* kCreateItemDetailTable =
    "CREATE TABLE 项目明细规则 (序号 INTEGER, 分组 VARCHAR(100), 主键 VARCHAR(100), 项目 VARCHAR(100), "
    "前缀 VARCHAR(100), 基准值 VARCHAR(100), 上偏差 VARCHAR(100), 上内控 VARCHAR(100), 下内控 VARCHAR(100), "
    "下偏差 VARCHAR(100), 后缀 VARCHAR(100), 别名 VARCHAR(100), 图片 VARCHAR(100), 多行 BIT, 按分组 BIT, "
    "备注 VARCHAR(100));";

}  // namespace qortest
