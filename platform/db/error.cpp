/*
 * Keeps a failure's kind beside its message and maps the kind to a Jet error number on request.
 */
#include "platform/db/error.h"

namespace db {

Error::Error(ErrorKind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}

int Error::Number() const {
  switch (kind_) {
    case ErrorKind::CannotOpen: return 3024;
    case ErrorKind::Locked: return 3045;
    case ErrorKind::NoSuchTable: return 3078;
    case ErrorKind::NoSuchColumn: return 3265;
    case ErrorKind::BadName: return 3125;
    case ErrorKind::TypeMismatch: return 3464;
    case ErrorKind::FieldTooSmall: return 3163;
    case ErrorKind::NullNotAllowed: return 3314;
    case ErrorKind::DuplicateKey: return 3022;
    case ErrorKind::NoCurrentRecord: return 3021;
    case ErrorKind::Sql: return 3075;
  }
  // Reached only by a value outside the enumeration, as each kind returns above; it shares Sql's
  // number.
  return 3075;
}

}  // namespace db
