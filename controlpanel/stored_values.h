// A page's values of the settings key: one row per value (its description in
// common/settings) and the member that holds it while the page is open. A page reads
// its rows when it is constructed and writes them, in row order, when it applies, so
// each value's name appears once, in the row.
#ifndef GLYPHORA_CONTROLPANEL_STORED_VALUES_H
#define GLYPHORA_CONTROLPANEL_STORED_VALUES_H

#include <stdint.h>

#include <initializer_list>

#include "common/settings/settings_schema.h"
#include "controlpanel/field_text.h"

namespace win32 {
class RegKey;
}

namespace panel {

class StoredValue {
public:
    StoredValue(const settings::NumberValue& value, int32_t* number);
    // A number edited as its decimal text.
    StoredValue(const settings::NumberValue& value, FieldText* decimal);
    // A number of seconds edited as minutes and seconds; both texts empty when nothing is stored.
    StoredValue(const settings::NumberValue& value, FieldText* minutes, FieldText* seconds);
    StoredValue(const settings::TextValue& value, FieldText* text);

    // The page's default, then the stored value when it exists with the right type.
    void read(const win32::RegKey* key) const;
    void write(const win32::RegKey& key) const;

private:
    friend class StoredValues;
    enum class Form { Number, Decimal, MinutesSeconds, Text };

    StoredValue() = default;

    const settings::Value* value_ = nullptr;
    Form form_ = Form::Number;
    int32_t* number_ = nullptr;
    FieldText* text_ = nullptr;  // the text, the decimal text or the minutes
    FieldText* seconds_ = nullptr;
};

class StoredValues {
public:
    // A page has at most kMostRows (the fonts page 20); the settings round trip of every
    // page shows that none was left out.
    StoredValues(std::initializer_list<StoredValue> rows) {
        for (const StoredValue& row : rows)
            if (count_ < kMostRows) rows_[count_++] = row;
    }

    // Every row takes its page default, then what the settings key holds.
    void read() const;
    // Writes every row; false when the settings key cannot be opened (nothing written).
    bool write() const;

private:
    static constexpr int kMostRows = 32;
    StoredValue rows_[kMostRows];
    int count_ = 0;
};

// A position in seconds as the decimal texts of its minutes and of the seconds left over.
void minutesAndSecondsOf(int32_t position, FieldText* minutes, FieldText* seconds);
// minutes x 60 + seconds, each the integer value of its text, kept within 32 bits.
int32_t secondsFromMinutesAndSeconds(const char* minutes, const char* seconds);

}  // namespace panel

#endif
