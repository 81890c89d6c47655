#include "frontend/user_profile_info.hpp"

#include "engine/access/prefs.hpp"
#include "engine/services/preference_store.hpp"
#include "frontend/avatar_picture.hpp"
#include "keys/pref_keys.hpp"

void UserProfileInfo::describe(engine::ClassBuilder<UserProfileInfo>& c) {
    WC_OP(c, Save);
    WC_OP(c, SelectProfile);
}

void UserProfileInfo::start() {
    if (engine::prefs().getInt(pref_keys::kUserInfo) == 1) {
        placeholder->setText(engine::prefs().getString(pref_keys::kUserName));
        InfoProfile->setPicture(storedPicture());
    }
}

// An empty field changes nothing: the flags and the button keep what they had.
void UserProfileInfo::update() {
    if (!Nameholder->text.empty()) {
        nameeeee = true;
        profileeeee = true;
        Savebutton.setActive(true);
    }
}

// The picture comes from the value read back from the store, so both images show what it holds.
void UserProfileInfo::SelectProfile(int Index) {
    engine::prefs().setInt(pref_keys::kUserProfile, Index);
    const engine::Picture& picture = storedPicture();
    MenuProfile->setPicture(picture);
    InfoProfile->setPicture(picture);
    profileeeee = true;
}

void UserProfileInfo::Save() {
    int saved = engine::prefs().getInt(pref_keys::kUserInfo);
    bool typed = !Nameholder->text.empty();
    if (saved != 0) {
        if (typed) {
            engine::prefs().setString(pref_keys::kUserName, Nameholder->text);
        }
        showStoredName();
        InfoPanel.setActive(false);
        Manupanel.setActive(true);
        return;
    }
    if (typed) {
        nameeeee = true;
    } else if (!nameeeee) {
        return;
    }
    if (!profileeeee) {
        return;
    }
    startSequence("WinCall", WinCall());
    engine::prefs().setInt(pref_keys::kUserInfo, 1);
    nameeeee = false;
    profileeeee = false;
    // Even an empty text: a name typed and erased again is saved as empty.
    engine::prefs().setString(pref_keys::kUserName, Nameholder->text);
    showStoredName();
}

engine::TimedSequence UserProfileInfo::WinCall() {
    co_await engine::wait(0.1);
    InfoPanel.setActive(false);
    Manupanel.setActive(true);
}

const engine::Picture& UserProfileInfo::storedPicture() const {
    return frontend::avatarPicture(Pictures, engine::prefs().getInt(pref_keys::kUserProfile),
                                   "UserProfileInfo.Pictures");
}

void UserProfileInfo::showStoredName() {
    MenuName->setText(engine::prefs().getString(pref_keys::kUserName));
}
