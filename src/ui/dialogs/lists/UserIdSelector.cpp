/*
 * Keeps the ticked ids in a vector and sends CHANGE after the vector has been altered, so a
 * listener reads the new state. Calls that alter nothing, such as selectOnly on a present id, stay
 * silent.
 */
#include "ui/dialogs/lists/UserIdSelector.h"

#include "platform/core/Event.h"

#include <algorithm>

namespace hd {

UserIdSelector& UserIdSelector::instance()
{
    static pf::Ref<UserIdSelector> selector = pf::make<UserIdSelector>();
    return *selector;
}

bool UserIdSelector::select(const std::string& id)
{
    auto found = std::find(_selected.begin(), _selected.end(), id);
    // Worked out before the vector changes, because push_back and erase can invalidate the
    // iterator.
    const bool nowSelected = found == _selected.end();
    if (nowSelected) {
        _selected.push_back(id);
    } else {
        _selected.erase(found);
    }
    say();
    return nowSelected;
}

void UserIdSelector::selectOnly(const std::string& id)
{
    if (isSelected(id)) {
        return;
    }
    _selected.push_back(id);
    say();
}

void UserIdSelector::unSelectOnly(const std::string& id)
{
    auto found = std::find(_selected.begin(), _selected.end(), id);
    if (found == _selected.end()) {
        return;
    }
    _selected.erase(found);
    say();
}

bool UserIdSelector::isSelected(std::string_view id) const
{
    return std::find(_selected.begin(), _selected.end(), id) != _selected.end();
}

void UserIdSelector::clear()
{
    // Three ids give three CHANGE events, with 2, 1 and 0 ids left. An id that a listener adds
    // meanwhile is removed too.
    while (!_selected.empty()) {
        _selected.pop_back();
        say();
    }
}

void UserIdSelector::say()
{
    dispatchEventWith(std::string(pf::Event::CHANGE));
}

} // namespace hd
