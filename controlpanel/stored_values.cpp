#include "controlpanel/stored_values.h"

#include "controlpanel/panel_support.h"

namespace panel {

namespace {

const settings::NumberValue& asNumber(const settings::Value& value) {
    return static_cast<const settings::NumberValue&>(value);
}

const settings::TextValue& asText(const settings::Value& value) {
    return static_cast<const settings::TextValue&>(value);
}

}  // namespace

StoredValue::StoredValue(const settings::NumberValue& value, int32_t* number)
    : value_(&value), form_(Form::Number), number_(number) {}

StoredValue::StoredValue(const settings::NumberValue& value, std::string* decimal)
    : value_(&value), form_(Form::Decimal), text_(decimal) {}

StoredValue::StoredValue(const settings::NumberValue& value, std::string* minutes, std::string* seconds)
    : value_(&value), form_(Form::MinutesSeconds), text_(minutes), seconds_(seconds) {}

StoredValue::StoredValue(const settings::TextValue& value, std::string* text)
    : value_(&value), form_(Form::Text), text_(text) {}

void StoredValue::read(const RegistryKey* key) const {
    const char* name = value_->name;
    switch (form_) {
    case Form::Number:
        *number_ = asNumber(*value_).pageDefault;
        if (key) key->readDword(name, number_);
        break;
    case Form::Decimal: {
        int32_t stored = asNumber(*value_).pageDefault;
        if (key) key->readDword(name, &stored);
        *text_ = std::to_string(stored);
        break;
    }
    case Form::MinutesSeconds: {
        text_->clear();
        seconds_->clear();
        int32_t stored = 0;
        if (key && key->readDword(name, &stored)) minutesAndSecondsOf(stored, text_, seconds_);
        break;
    }
    case Form::Text:
        *text_ = asText(*value_).defaultText;
        if (key) key->readText(name, text_, settings::kShortText);
        break;
    }
}

void StoredValue::write(const RegistryKey& key) const {
    const char* name = value_->name;
    switch (form_) {
    case Form::Number:
        key.writeDword(name, *number_);
        break;
    case Form::Decimal:
        key.writeDword(name, parseLeadingInteger(*text_));
        break;
    case Form::MinutesSeconds:
        key.writeDword(name, secondsFromMinutesAndSeconds(*text_, *seconds_));
        break;
    case Form::Text:
        key.writeText(name, *text_);
        break;
    }
}

void StoredValues::read() const {
    RegistryKey key;
    const RegistryKey* opened = key.create(settings::kSettingsKey) ? &key : nullptr;
    for (const StoredValue& row : rows_) row.read(opened);
}

bool StoredValues::write() const {
    RegistryKey key;
    if (!key.create(settings::kSettingsKey)) return false;
    for (const StoredValue& row : rows_) row.write(key);
    return true;
}

void minutesAndSecondsOf(int32_t position, std::string* minutes, std::string* seconds) {
    *minutes = std::to_string(position / 60);
    *seconds = std::to_string(position % 60);
}

int32_t secondsFromMinutesAndSeconds(const std::string& minutes, const std::string& seconds) {
    int64_t total = static_cast<int64_t>(parseLeadingInteger(minutes)) * 60 + parseLeadingInteger(seconds);
    if (total > INT32_MAX) total = INT32_MAX;
    if (total < INT32_MIN) total = INT32_MIN;
    return static_cast<int32_t>(total);
}

}  // namespace panel
