/*
 * Reads and writes single settings in one named store, opened anew through store() on each call,
 * so no handle is kept here. A read turns the JSON value into the matching alternative of Setting;
 * a write or a clear changes the store and then flushes it through writeOut(). If the store cannot
 * be opened, that is logged, a read gives nothing and a write is dropped.
 */
#include "utils/SharedManager.h"

#include "platform/storage/NamedStore.h"
#include "utils/Log.h"

#include <nlohmann/json.hpp>

namespace hd {

namespace {

pf::Ref<pf::NamedStore> store()
{
    pf::Ref<pf::NamedStore> opened = pf::NamedStore::open(SharedManager::STORE_NAME);
    if (!opened) {
        Log::e("SharedManager: the settings store cannot be opened");
    }
    return opened;
}

void writeOut(pf::NamedStore& settings)
{
    if (!settings.flush()) {
        Log::e("SharedManager: the settings store cannot be written");
    }
}

} // namespace

std::optional<SharedManager::Setting> SharedManager::getSetting(std::string_view key)
{
    pf::Ref<pf::NamedStore> settings = store();
    if (!settings) {
        return std::nullopt;
    }
    const nlohmann::ordered_json value = settings->get(key);
    if (value.is_boolean()) {
        return Setting(value.get<bool>());
    }
    if (value.is_number_integer()) {
        return Setting(value.get<std::int64_t>());
    }
    if (value.is_number_float()) {
        return Setting(value.get<double>());
    }
    if (value.is_string()) {
        return Setting(value.get<std::string>());
    }
    // Null, arrays and objects have no alternative in Setting, so they read as nothing.
    return std::nullopt;
}

void SharedManager::setSetting(std::string_view key, Setting value)
{
    pf::Ref<pf::NamedStore> settings = store();
    if (!settings) {
        return;
    }
    // The visitor sees the held type itself, so a bool goes in as a JSON boolean, not as a number.
    std::visit([&settings, key](auto&& held) { settings->set(key, nlohmann::ordered_json(held)); }, value);
    writeOut(*settings);
}

void SharedManager::clear()
{
    pf::Ref<pf::NamedStore> settings = store();
    if (!settings) {
        return;
    }
    settings->clear();
    writeOut(*settings);
}

} // namespace hd
