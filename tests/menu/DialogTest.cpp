// The shared pop-ups: the floating tip in its two kinds and the generic dialog, on the front layer
// of the application controller, animating in real time.

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteAssets.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenStack.h"
#include "engine/ui/Text.h"
#include "menu/Dialog.h"
#include "menu/DialogTips.h"
#include "shell/WholeGameCtrl.h"
#include "support/SceneFixture.h"

namespace {

// Gives each test a newly created application controller wired to the fixture's own screen stack,
// so the tests can read which pop-up is on top and whether it has left.
class DialogTest : public testsupport::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::Resources::SetRoot(RINGBLADE_TEST_ASSETS);
        engine::SpriteAssets::SetRoot(RINGBLADE_TEST_ASSETS);
        // The controller is reached through a static Instance(), so one left by an earlier test
        // has to go before Create() puts a new one into this scene.
        WholeGameCtrl::ResetForTests();
        WholeGameCtrl::Create(*scene).screens = &screens;
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the controller goes first, while its scene still stands. The
        // resource root is static and would otherwise carry over into later tests.
        WholeGameCtrl::ResetForTests();
        SceneFixture::TearDown();
        engine::Resources::SetRoot("assets");
    }
    // Reads a button's horizontal place from its anchor. The button must still exist, because the
    // reference is followed without a check.
    static float X(const engine::WeakRef<engine::Button>& b) {
        return b.Get()->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition().x;
    }
    engine::ScreenStack screens;
};

TEST_F(DialogTest, ASecondTipReplacesTheTextAndOneOkClosesIt) {
    Zanth::DialogTips* tips = Zanth::DialogTips::Instance();
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->gameObject().parent(), &WholeGameCtrl::Instance()->GetUIRoot());
    int oks = 0;
    tips->ShowTips("Insufficient coins!", [&] { ++oks; });
    // Shown over a tip that is still open. The same object is reused, so the earlier action must
    // be dropped along with the text, or the one OK below would raise oks to 1.
    tips->ShowTips("Net Connet fail !");
    EXPECT_EQ(tips->txtContent.Get()->text, "Net Connet fail !");
    EXPECT_EQ(screens.Top(), static_cast<engine::Screen*>(tips));
    tips->ClickOk();
    EXPECT_FALSE(tips->IsShown());
    EXPECT_EQ(oks, 0) << "the second tip came without an action";
    EXPECT_EQ(screens.Size(), 0u);
    EXPECT_EQ(Zanth::DialogTips::Instance(), tips) << "made once, then kept";
}

TEST_F(DialogTest, TheItemTipMovesTheTextPartAwayAndPopsInRealTime) {
    Zanth::DialogTips* tips = Zanth::DialogTips::Instance();
    tips->ShowTips("Insufficient coins!");
    engine::Time::SetTimeScale(0.0f);  // paused: the pop still plays
    tips->ShowGotTips(engine::SpriteAssets::Get("UI/Menu/star"));
    EXPECT_EQ(tips->kind(), Zanth::DialogTips::TipType::ShowGot);
    // Both kinds live in one object. The part not in use stays active but is parked at 5000 on
    // every axis, while the part in use sits at zero and becomes the panel that pops.
    EXPECT_EQ(tips->fontRoot.Get()->transform().localPosition(), glm::vec3(5000.0f));
    EXPECT_EQ(tips->showGotRoot.Get()->transform().localPosition(), glm::vec3(0.0f));
    EXPECT_EQ(tips->panelTrans.Get(), tips->showGotRoot.Get());
    // The pop begins at half size and must reach full size within the 0.2 seconds stepped below.
    EXPECT_FLOAT_EQ(tips->showGotRoot.Get()->transform().localScale().x, 0.5f);
    StepSeconds(0.2);
    EXPECT_FLOAT_EQ(tips->showGotRoot.Get()->transform().localScale().x, 1.0f);
    bool ran = false;
    // Set after ShowGotTips, and then reached through the button's own event, which checks the
    // wiring from button to action as well as the action itself.
    tips->onClickOk = [&] { ran = true; };
    tips->btnGotOK.Get()->onClick.Raise();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(tips->IsShown());
    // The time scale is global, so a paused clock would reach the tests that follow.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(DialogTest, CancelMirrorsTheSubmitButtonAndAlertCentresItAgain) {
    Dialog* dialog = Dialog::Instance();
    ASSERT_NE(dialog, nullptr);
    dialog->Alert("content");
    EXPECT_EQ(X(dialog->btnSubmit), 0.0f);
    EXPECT_FALSE(dialog->btnCancel.Get()->gameObject().activeSelf());
    dialog->SetCancel("no", [] {});
    EXPECT_TRUE(dialog->btnCancel.Get()->gameObject().activeSelf());
    // The two buttons sit at equal distances either side of the middle: with Cancel at -120,
    // Submit would be at 120. The next check is needed because two buttons both at 0 would pass
    // this one too.
    EXPECT_EQ(X(dialog->btnSubmit), -X(dialog->btnCancel));
    EXPECT_NE(X(dialog->btnCancel), 0.0f);
    dialog->Alert();
    EXPECT_EQ(X(dialog->btnSubmit), 0.0f);
    EXPECT_FALSE(dialog->btnCancel.Get()->gameObject().activeSelf());
    EXPECT_FALSE(dialog->onCancel) << "Alert clears both actions";
    EXPECT_TRUE(Dialog::CheckActivity());
}

TEST_F(DialogTest, AButtonShrinksTheDialogAwayThenRunsItsActionOnce) {
    Dialog* dialog = Dialog::Instance();
    int submitted = 0;
    int cancelled = 0;
    // Title and content are plain strings, while each button takes a DialogParams of label and
    // action. Giving a cancel entry here sets up both buttons in one call, without SetCancel.
    dialog->Alert(
        Dialog::Parameters{{Dialog::DIALOG_KEY_TITLE, std::string("Title")},
                           {Dialog::DIALOG_KEY_CONTENT, std::string("Text")},
                           {Dialog::DIALOG_KEY_SUBMIT, DialogParams{"OK", [&] { ++submitted; }}},
                           {Dialog::DIALOG_KEY_CANCEL, DialogParams{"Cancel", [&] { ++cancelled; }}}});
    EXPECT_EQ(dialog->txtTitle.Get()->text, "Title");
    EXPECT_EQ(dialog->txtContent.Get()->text, "Text");
    EXPECT_EQ(screens.Top(), static_cast<engine::Screen*>(dialog));
    // A weak reference, because the raw pointer dangles once the dialog has gone; an empty Get()
    // further down shows that the object was destroyed and not merely hidden.
    const engine::WeakRef<engine::GameObject> object = &dialog->gameObject();
    // With game time stopped, the 0.2 seconds stepped below can finish the closing only if it runs
    // in real time.
    engine::Time::SetTimeScale(0.0f);
    dialog->OnButtonClick(true);
    dialog->OnButtonClick(false);  // a second press while it closes changes nothing
    EXPECT_EQ(submitted, 0) << "the action waits for the dialog to go";
    StepSeconds(0.2);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_EQ(submitted, 1);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(object.Get(), nullptr);
    EXPECT_FALSE(Dialog::CheckActivity());
    EXPECT_EQ(screens.Size(), 0u);
    // Unlike the tip, which is kept, the dialog is destroyed on closing, so Instance() has to make
    // another.
    Dialog* next = Dialog::Instance();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(&next->gameObject(), nullptr);
}

}  // namespace
