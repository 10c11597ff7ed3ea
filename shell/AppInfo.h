#pragma once
// AppInfo: the application's identity: its name (also the prefix of every stored value's key), package
// id, version code, store and social links and service keys. The values are editor data in
// assets/Scene/AppInfo.json, read on first use; the values below are the fallback when that file is
// missing or unreadable (logged), so the storage prefix stays the same either way. The six store and
// social links are always their address prefix (a setting) followed by their id.

#include <string>
#include <vector>

class AppInfo {
  public:
    // Address prefixes that the links complete with their ids (settings, so a studio can point the
    // links at another store or network).
    std::string appStoreLinkPrefix = "itms-apps://itunes.apple.com/app/id";
    std::string appStoreShareLinkPrefix = "https://apps.apple.com/app/id";
    std::string playStoreLinkPrefix = "market://details?id=";
    std::string playStoreShareLinkPrefix = "https://play.google.com/store/apps/details?id=";
    std::string facebookLinkPrefix = "https://www.facebook.com/";
    std::string twitterLinkPrefix = "https://twitter.com/";
    // The only hosts the browser is ever sent to (https only; subdomains included).
    std::vector<std::string> allowedLinkHosts = {"play.google.com", "apps.apple.com"};

    std::string APP_NAME = "Ringblade";
    std::string APPSTORE_ID;
    std::string BUNDLE_ID = "com.ringblade.game";
    std::string APPSTORE_LINK;
    std::string PLAYSTORE_LINK;
    std::string PLAYSTORE_MORE_GAME_LINK = "https://play.google.com/store/apps/details?id=";
    std::string APPSTORE_SHARE_LINK;
    std::string PLAYSTORE_SHARE_LINK;
    std::string APPSTORE_HOMEPAGE;
    std::string PLAYSTORE_HOMEPAGE;
    std::string FACEBOOK_ID;
    std::string TWITTER_NAME;
    std::string SUPPORT_EMAIL;
    std::string FACEBOOK_LINK;
    std::string TWITTER_LINK;
    std::string AnalyticsAppKey;
    std::string BundelVersionCode = "1";

    /// The editor-set members; the six links are derived, not read.
    template <class V>
    void VisitFields(V& v) {
        v("APP_NAME", APP_NAME);
        v("APPSTORE_ID", APPSTORE_ID);
        v("BUNDLE_ID", BUNDLE_ID);
        v("PLAYSTORE_MORE_GAME_LINK", PLAYSTORE_MORE_GAME_LINK);
        v("APPSTORE_HOMEPAGE", APPSTORE_HOMEPAGE);
        v("PLAYSTORE_HOMEPAGE", PLAYSTORE_HOMEPAGE);
        v("FACEBOOK_ID", FACEBOOK_ID);
        v("TWITTER_NAME", TWITTER_NAME);
        v("SUPPORT_EMAIL", SUPPORT_EMAIL);
        v("AnalyticsAppKey", AnalyticsAppKey);
        v("BundelVersionCode", BundelVersionCode);
        v("appStoreLinkPrefix", appStoreLinkPrefix);
        v("appStoreShareLinkPrefix", appStoreShareLinkPrefix);
        v("playStoreLinkPrefix", playStoreLinkPrefix);
        v("playStoreShareLinkPrefix", playStoreShareLinkPrefix);
        v("facebookLinkPrefix", facebookLinkPrefix);
        v("twitterLinkPrefix", twitterLinkPrefix);
        v("allowedLinkHosts", allowedLinkHosts);
    }

    /// The record for this run, read from the scene data "AppInfo" on first use.
    static const AppInfo& Instance();
    /// Replaces the record for this run (its links are completed here, and its allowed link hosts
    /// become the link opener's).
    static void SetInstance(AppInfo info);
    /// Forgets the record, so the next Instance() reads the scene data again (tests).
    static void ResetForTests();

  private:
    void CompleteLinks();
    static AppInfo Load();
};
