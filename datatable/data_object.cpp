/*
 * The default Assign refuses every source by raising EConvertError that names both classes, with
 * "nil" for a null source.
 */
#include "datatable/data_object.h"

#include "common/errors.h"
#include "common/text.h"

namespace stp {

void TDataObject::Assign(const TDataObject* Source) { AssignError(Source); }

void TDataObject::AssignError(const TDataObject* Source) const {
  throw EConvertError(FormatText2(u"Cannot assign a %s to a %s",
                                  Source ? Source->ClassName() : u"nil", ClassName()));
}

}  // namespace stp
