// The project's one exception hierarchy. Lower layers raise these with the
// fixed texts the system defines; the wizard and the envelope decoder catch
// them in the few places where that is the rule.
#pragma once

#include <exception>
#include <string>

namespace stp {

class EError : public std::exception {
 public:
  explicit EError(std::u16string message);
  const std::u16string& Message() const noexcept { return message_; }
  // UTF-8 form of Message(), for consoles and test output.
  const char* what() const noexcept override { return utf8_.c_str(); }

 private:
  std::u16string message_;
  std::string utf8_;
};

// "List index out of bounds (%d)".
class EListError : public EError { using EError::EError; };
// Text to integer/boolean conversions and "Cannot assign a %s to a %s".
class EConvertError : public EError { using EError::EError; };
// "Invalid key size", "Cipher not initialized".
class ECipherError : public EError { using EError::EError; };
// "Hash not initialized".
class EHashError : public EError { using EError::EError; };
// Files and streams: open, create, read, write, seek.
class EStreamError : public EError { using EError::EError; };
class EFOpenError : public EStreamError { using EStreamError::EStreamError; };
class EFCreateError : public EStreamError { using EStreamError::EStreamError; };
class EReadError : public EStreamError { using EStreamError::EStreamError; };
class EWriteError : public EStreamError { using EStreamError::EStreamError; };
// zlib reported damaged data.
class EDecompressionError : public EError { using EError::EError; };
// Division by zero and similar arithmetic faults that the original raised.
class EArithmeticError : public EError { using EError::EError; };
// A packaged path that would leave its destination folder.
class EUnsafePathError : public EError { using EError::EError; };
// Registry refusals.
class ERegistryError : public EError { using EError::EError; };
// Other operating-system failures (Win32 error code or errno kept).
class EOSError : public EError {
 public:
  EOSError(std::u16string message, unsigned long code) : EError(std::move(message)), code_(code) {}
  unsigned long Code() const noexcept { return code_; }

 private:
  unsigned long code_;
};

}  // namespace stp
