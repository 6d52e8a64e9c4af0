/*
 * Moves a page's values between its members and the registry. Each row's form, set by the
 * constructor chosen, decides how its value is converted in both directions. StoredValues opens
 * the settings key once and passes it to the rows in order; when reading, a null key stands for
 * one that could not be opened, and the rows then keep to their defaults.
 */
#include "controlpanel/stored_values.h"

#include "common/text/bounded_format.h"
#include "controlpanel/panel_support.h"

namespace panel {

namespace {

// These casts are unchecked. They hold because the constructors pair Form::Text with a TextValue
// and the other forms with a NumberValue.
const settings::NumberValue& asNumber(const settings::Value& value) {
    return static_cast<const settings::NumberValue&>(value);
}

const settings::TextValue& asText(const settings::Value& value) {
    return static_cast<const settings::TextValue&>(value);
}

}  // namespace

StoredValue::StoredValue(const settings::NumberValue& value, int32_t* number)
    : value_(&value), form_(Form::Number), number_(number) {}

StoredValue::StoredValue(const settings::NumberValue& value, FieldText* decimal)
    : value_(&value), form_(Form::Decimal), text_(decimal) {}

StoredValue::StoredValue(const settings::NumberValue& value, FieldText* minutes, FieldText* seconds)
    : value_(&value), form_(Form::MinutesSeconds), text_(minutes), seconds_(seconds) {}

StoredValue::StoredValue(const settings::TextValue& value, FieldText* text)
    : value_(&value), form_(Form::Text), text_(text) {}

void StoredValue::read(const RegKey* key) const {
    const char* name = value_->name;
    switch (form_) {
    case Form::Number:
        *number_ = asNumber(*value_).pageDefault;
        // The default is already in place, so without a key the member still has a value.
        if (key) key->readDword(name, number_);
        break;
    case Form::Decimal: {
        int32_t stored = asNumber(*value_).pageDefault;
        if (key) key->readDword(name, &stored);
        text::formatInto(text_->chars, FieldText::kSize, "%d", static_cast<int>(stored));
        break;
    }
    case Form::MinutesSeconds: {
        text_->clear();
        seconds_->clear();
        int32_t stored = 0;
        // Both texts stay empty unless a number was read, which keeps "nothing stored" apart from
        // a stored 0, shown as "0" and "0".
        if (key && key->readDword(name, &stored)) minutesAndSecondsOf(stored, text_, seconds_);
        break;
    }
    case Form::Text:
        *text_ = asText(*value_).defaultText;
        if (key) key->readString(name, text_->chars, FieldText::kSize, settings::kShortText);
        break;
    }
}

void StoredValue::write(const RegKey& key) const {
    const char* name = value_->name;
    switch (form_) {
    case Form::Number:
        key.writeDword(name, *number_);
        break;
    case Form::Decimal:
        key.writeDword(name, parseLeadingInteger(text_->c_str()));
        break;
    case Form::MinutesSeconds:
        key.writeDword(name, secondsFromMinutesAndSeconds(text_->c_str(), seconds_->c_str()));
        break;
    case Form::Text:
        key.writeString(name, text_->c_str());
        break;
    }
}

void StoredValues::read() const {
    RegKey key;
    // Failing to open the key is no error here: each row still runs and fills its member.
    const RegKey* opened =
        key.openForReading(HKEY_CURRENT_USER, settings::kSettingsKey) == ERROR_SUCCESS ? &key : nullptr;
    for (int i = 0; i < count_; ++i) rows_[i].read(opened);
}

bool StoredValues::write() const {
    RegKey key;
    if (!key.openForWriting(HKEY_CURRENT_USER, settings::kSettingsKey)) return false;
    for (int i = 0; i < count_; ++i) rows_[i].write(key);
    return true;
}

// 125 gives "2" and "5". Division truncates towards zero, so -125 gives "-2" and "-5", which add
// up to -125 again.
void minutesAndSecondsOf(int32_t position, FieldText* minutes, FieldText* seconds) {
    text::formatInto(minutes->chars, FieldText::kSize, "%d", static_cast<int>(position / 60));
    text::formatInto(seconds->chars, FieldText::kSize, "%d", static_cast<int>(position % 60));
}

int32_t secondsFromMinutesAndSeconds(const char* minutes, const char* seconds) {
    // The sum is made in 64 bits, as 32 could overflow: 35791395 minutes are 2147483700 seconds,
    // which is then cut to INT32_MAX.
    int64_t total = static_cast<int64_t>(parseLeadingInteger(minutes)) * 60 + parseLeadingInteger(seconds);
    if (total > INT32_MAX) total = INT32_MAX;
    if (total < INT32_MIN) total = INT32_MIN;
    return static_cast<int32_t>(total);
}

}  // namespace panel
