/*
 * Checks that a cloned GuiEvent keeps its type, its flags and the very payload object it was
 * given, and that the text form shows a missing param as null.
 */
#include "ui/event/GuiEvent.h"

#include <gtest/gtest.h>

#include <memory>

using hd::GuiEvent;

TEST(GuiEvent, AClonedEventCarriesTheSameTypeFlagsAndPayloadObject)
{
    auto payload = std::make_shared<GuiEvent::DialogUpdate>(GuiEvent::DialogUpdate{true});
    GuiEvent event(std::string(GuiEvent::UI_UPDATE_DIALOG), payload, true, true);
    std::unique_ptr<GuiEvent> copy = event.clone();
    EXPECT_EQ(copy->type(), "UI_UPDATE_DIALOG");
    EXPECT_TRUE(copy->bubbles());
    EXPECT_TRUE(copy->cancelable());
    auto shared = copy->paramAs<std::shared_ptr<GuiEvent::DialogUpdate>>();
    EXPECT_EQ(shared.get(), payload.get()) << "the same object, not a copy";
}

TEST(GuiEvent, TheTextFormNamesTheClassAndListsItsFields)
{
    // The 0 here is a real payload and prints as param=0; the second event has none, so paramAs
    // returns the fallback of -1.
    GuiEvent choose(std::string(GuiEvent::BOOSTER_CHOOSE), 0);
    EXPECT_EQ(choose.toString(),
              "[GuiEvent type=\"booster_choose\" bubbles=false cancelable=false eventPhase=0 param=0]");
    GuiEvent none(std::string(GuiEvent::UPDATE_TIME));
    EXPECT_EQ(none.paramAs<int>(-1), -1);
    EXPECT_NE(none.toString().find("param=null"), std::string::npos);
}
