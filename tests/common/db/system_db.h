// A small system database in a temporary machine, with the tables the readers are tested on.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/db/catalog.h"
#include "platform/db/compact.h"
#include "platform/db/connection.h"
#include "tests/support/temp_machine.h"

namespace qortest {

class SystemDb : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = (machine_.Program() / "QORBase.db").string();
    db::CreateDatabase(path_);
  }
  db::Connection Open() const { return db::Connection::OpenFile(path_); }
  // Fixture writes between BeginSetup and EndSetup share one transaction (one write to the disk).
  void BeginSetup() {
    setup_ = Open();
    setup_.BeginTrans();
  }
  void EndSetup() {
    setup_.CommitTrans();
    setup_.Close();
  }
  void Create(const std::string& table, const std::vector<db::ColumnDef>& columns) {
    db::Connection own;
    db::Connection& cn = setup_.IsOpen() ? setup_ : (own = Open());
    db::Catalog(cn).CreateTable(table, columns);
  }
  void Insert(const std::string& sql, const db::Params& params) {
    db::Connection own;
    db::Connection& cn = setup_.IsOpen() ? setup_ : (own = Open());
    cn.Execute(sql, params);
  }
  // 项目明细规则 with its nineteen columns.
  void CreateItemRules() {
    std::vector<db::ColumnDef> cols{{"序号", "INTEGER"}};
    for (const char* c : {"分组", "主键", "项目", "前缀", "基准值", "上偏差", "上内控", "下内控", "下偏差", "后缀",
                          "别名", "自定义1", "自定义2", "自定义3", "图片"})
      cols.push_back({c, "VARCHAR(100)"});
    cols.push_back({"多行", "BIT"});
    cols.push_back({"按分组", "BIT"});
    cols.push_back({"备注", "VARCHAR(100)"});
    Create("项目明细规则", cols);
  }
  void AddItem(long number, const std::string& group, const std::string& key, const std::string& base, bool multi) {
    Insert("INSERT INTO 项目明细规则 (序号, 分组, 主键, 项目, 基准值, 多行) VALUES (?, ?, ?, ?, ?, ?)",
           {number, group, key, "项" + std::to_string(number), base, multi});
  }

  TempMachine machine_;
  std::string path_;
  db::Connection setup_;
};

}  // namespace qortest
