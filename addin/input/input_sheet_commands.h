// The commands of the input split button that prepare worksheets and validations for data entry:
// the three live-input tables opened on their sheets, the duplicate-value validation and the
// lifting of a selection's validation.
#pragma once

namespace qor {

void OpenSingleInputRules();     // Button465
void OpenSingleInputBaseData();  // Button466
void OpenMultiInputRules();      // Button467
void PreventDuplicateValues();   // Button481
void ClearDataValidation();      // Button483

}  // namespace qor
