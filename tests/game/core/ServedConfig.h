/*
 * Answers configuration reads from two maps, one for numbers and one for texts, which the
 * constructor fills from the default values. Set overwrites or adds an entry in one map and
 * returns the object itself, so calls can be chained on a temporary. A key that is absent from the
 * map being read gives a failed result, even if the other map has it.
 */
#pragma once
// Remote-configuration values as the service would serve them: the store's
// registered defaults, with some keys overridden by a test.
//
//   test::ServedConfig served;
//   served.Set("StageIdList", "8,3,7");
//   store.ApplyValues(served);

#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "game/core/RemoteConfigDataStore.h"
#include "game/core/RemoteConfigValues.h"

namespace zorvell::test {

class ServedConfig final : public RemoteConfigValues {
public:
    ServedConfig() {
        for (const auto& [key, value] : RemoteConfigDataStore::DefaultValues()) {
            // An int or a float is widened to double, the one numeric form that can be read back;
            // get_if gives null for the types the variant does not hold.
            if (const int* i = std::get_if<int>(&value)) _numbers[key] = *i;
            if (const float* f = std::get_if<float>(&value)) _numbers[key] = *f;
            if (const std::string* s = std::get_if<std::string>(&value)) _texts[key] = *s;
        }
    }
    ServedConfig& Set(const std::string& key, double number) {
        _numbers[key] = number;
        return *this;
    }
    ServedConfig& Set(const std::string& key, const char* text) {
        _texts[key] = text;
        return *this;
    }

    Result<double> GetDouble(std::string_view key) const override {
        auto it = _numbers.find(std::string(key));
        return it == _numbers.end() ? Result<double>::Fail("no number") : Result<double>::Ok(it->second);
    }
    Result<std::string> GetString(std::string_view key) const override {
        auto it = _texts.find(std::string(key));
        return it == _texts.end() ? Result<std::string>::Fail("no text")
                                  : Result<std::string>::Ok(it->second);
    }

private:
    std::map<std::string, double> _numbers;
    std::map<std::string, std::string> _texts;
};

}  // namespace zorvell::test
