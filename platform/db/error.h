// Errors of the database layer. The kinds are the failures the system's routines tell apart; the
// number is the one the Jet engine reported for the same failure, so that messages and logs read alike.
#pragma once

#include <stdexcept>
#include <string>

namespace db {

enum class ErrorKind {
  CannotOpen,       // the file is missing, is no database or is damaged
  Locked,           // another program holds the file
  NoSuchTable,      // the table or query is not in the catalog
  NoSuchColumn,     // the column is not in the table
  BadName,          // a table or column name that is not well formed
  TypeMismatch,     // a value the column's type refuses
  FieldTooSmall,    // a text longer than the column's size
  NullNotAllowed,   // a required column left empty
  DuplicateKey,     // the primary key or a unique index holds the value already
  NoCurrentRecord,  // no row to read or change (end of file, or the row is gone)
  Sql,              // any other statement failure
};

class Error : public std::runtime_error {
 public:
  Error(ErrorKind kind, const std::string& message);
  ErrorKind Kind() const { return kind_; }
  // The Jet error number of the same failure (3021 no current record, 3022 duplicate key, ...).
  int Number() const;

 private:
  ErrorKind kind_;
};

}  // namespace db
