-- The tables of a fresh system database QORBase.db, with the columns their owners give them.
-- Types are Jet's: the build creates each table through the database layer, which keeps the type in
-- the column's declaration and gives the column Jet's behaviour (text without letter case, typed
-- columns that refuse what Jet refuses, Yes/No as -1 and 0). Tables that the program creates by
-- itself when it needs them (项目明细规则, 看板, 启动打开文件, base-data tables) are not here.

-- Settings rows 1 to 7: 序号 and four text values addressed by position.
CREATE TABLE colourset (序号 INTEGER PRIMARY KEY, 值1 MEMO, 值2 MEMO, 值3 MEMO, 值4 MEMO);

-- The three key lists of the record system: one row per key.
CREATE TABLE 目录清单 (序号 INTEGER, 分组 VARCHAR(100), 主键 VARCHAR(100), 按分组 BIT, 备注 VARCHAR(100));
CREATE TABLE 录入模板清单 (序号 INTEGER, 模板 VARCHAR(255), 分组 VARCHAR(100), 主键 VARCHAR(100), 按分组 BIT, 备注 VARCHAR(100));
CREATE TABLE 输出模板清单 (序号 INTEGER, 模板 VARCHAR(255), 分组 VARCHAR(100), 主键 VARCHAR(100), 按分组 BIT, 备注 VARCHAR(100));

-- Input and output rules: one row per mapped cell or area of a key's template.
CREATE TABLE 录入规则设置 (序号 INTEGER, 模板 VARCHAR(255), 主键 VARCHAR(100), 项目名称 VARCHAR(255), 单元格地址 VARCHAR(255), 图片路径 VARCHAR(255), 备注 VARCHAR(100));
CREATE TABLE 输出规则设置 (序号 INTEGER, 模板 VARCHAR(255), 主键 VARCHAR(100), 项目名称 VARCHAR(255), 单元格地址 VARCHAR(255), 图片路径 VARCHAR(255), 备注 VARCHAR(100));

-- Stored column widths of sheets, one set per sheet name.
CREATE TABLE 字段宽度 (序号 INTEGER, 工作薄名称 VARCHAR(255), 工作表名称 VARCHAR(255), 列标题 VARCHAR(255), 列宽 DOUBLE);

-- Favourites: no 序号, rows in the order they were written.
CREATE TABLE 收藏夹 (分组 VARCHAR(255), 标题 VARCHAR(255), 路径 MEMO);

-- Mail: the address book and the outbox. Their 序号 and those of the list settings below are
-- numbered by the table: rows are added without one (alert mails, and saves from the second
-- column on), and a mail's stored row is found again by it.
CREATE TABLE 通讯录 (序号 COUNTER, 分组 VARCHAR(100), 收件人 VARCHAR(100), 收件人邮箱 VARCHAR(255));
CREATE TABLE 发件箱 (序号 COUNTER, 收件人 MEMO, 抄送 MEMO, 主题 VARCHAR(255), 内容 MEMO, 附件 MEMO, 发送状态 VARCHAR(50), 日期 VARCHAR(50));

-- The header of the batch print list sheet; it holds no rows.
CREATE TABLE 批量打印 (文件路径 VARCHAR(255), 打印状态 VARCHAR(50), 打印份数 VARCHAR(50));

-- Dynamic drop-down list definitions, one row per fill area.
CREATE TABLE 动态下拉列表 (序号 COUNTER, 下拉设置 VARCHAR(50), 要填写工作表 VARCHAR(255), 要填写区域 MEMO, 数据来源 VARCHAR(255), 来源名称 VARCHAR(255), 备用 VARCHAR(255), 要填写工作薄 VARCHAR(255));

-- Live input: the input ranges of the live modes, the single-column lists and their rules, the
-- multi-column rules.
CREATE TABLE 实时录入 (序号 INTEGER, 要填写工作表 VARCHAR(255), 要填写区域 VARCHAR(255), 数据来源 VARCHAR(255), 类型 VARCHAR(50));
CREATE TABLE 单列录入基础数据 (序号 COUNTER, 字段名 VARCHAR(255), 数据 VARCHAR(255), 辅助 VARCHAR(255));
CREATE TABLE 单列录入规则设置 (序号 COUNTER, 要填写工作表 VARCHAR(255), 要填写区域 VARCHAR(255), 字段名 VARCHAR(255));
CREATE TABLE 多列录入规则设置 (序号 COUNTER, 要填写工作表 VARCHAR(255), 要填写区域 VARCHAR(255), 字段名 VARCHAR(255), 数据表 VARCHAR(255), 不启用 VARCHAR(50), 备用 VARCHAR(255));
