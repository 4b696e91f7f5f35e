// The base class that rows, tables and collections share: a class name for
// messages and Assign, which refuses every source unless a class says
// otherwise (only TDataTables does).
#pragma once

#include <string>

namespace stp {

class TDataObject {
 public:
  virtual ~TDataObject() = default;
  TDataObject(const TDataObject&) = delete;
  TDataObject& operator=(const TDataObject&) = delete;

  virtual std::u16string ClassName() const = 0;

  // Makes this object a copy of Source (which may be null). Fails with
  // EConvertError "Cannot assign a %s to a %s" for sources a class does not
  // accept.
  virtual void Assign(const TDataObject* Source);

 protected:
  TDataObject() = default;
  [[noreturn]] void AssignError(const TDataObject* Source) const;
};

}  // namespace stp
