// A page's values of the settings key: one row per value (its description in
// common/settings) and the member that holds it while the page is open. A page reads
// its rows when it is constructed and writes them, in row order, when it applies, so
// each value's name appears once, in the row.
#ifndef GLYPHORA_CONTROLPANEL_STORED_VALUES_H
#define GLYPHORA_CONTROLPANEL_STORED_VALUES_H

#include <stdint.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "common/settings/settings_schema.h"

namespace panel {

class RegistryKey;

class StoredValue {
public:
    StoredValue(const settings::NumberValue& value, int32_t* number);
    // A number edited as its decimal text.
    StoredValue(const settings::NumberValue& value, std::string* decimal);
    // A number of seconds edited as minutes and seconds; both texts empty when nothing is stored.
    StoredValue(const settings::NumberValue& value, std::string* minutes, std::string* seconds);
    StoredValue(const settings::TextValue& value, std::string* text);

    // The page's default, then the stored value when it exists with the right type.
    void read(const RegistryKey* key) const;
    void write(const RegistryKey& key) const;

private:
    enum class Form { Number, Decimal, MinutesSeconds, Text };

    const settings::Value* value_;
    Form form_;
    int32_t* number_ = nullptr;
    std::string* text_ = nullptr;  // the text, the decimal text or the minutes
    std::string* seconds_ = nullptr;
};

class StoredValues {
public:
    StoredValues(std::initializer_list<StoredValue> rows) : rows_(rows) {}

    // Every row takes its page default, then what the settings key holds.
    void read() const;
    // Writes every row; false when the settings key cannot be opened (nothing written).
    bool write() const;

private:
    std::vector<StoredValue> rows_;
};

// A position in seconds as the decimal texts of its minutes and of the seconds left over.
void minutesAndSecondsOf(int32_t position, std::string* minutes, std::string* seconds);
// minutes x 60 + seconds, each the integer value of its text, kept within 32 bits.
int32_t secondsFromMinutesAndSeconds(const std::string& minutes, const std::string& seconds);

}  // namespace panel

#endif
