#pragma once
// DialogTemplates: the page templates of the dialogs: "Alert", "UseGoldWin", "SetNamePage",
// "SettingsPage", "SharePage", "DownloadWin", "ReconnectPage", "ShopPage", "LoadingPage", "WordCard" and
// "AboutPage".
//
// Each page is a veil over the screen and a card, the parts named after the dialog's fields:
// "Alert/card/ok", "SetNamePage/card/username_txt", "SettingsPage/card/sound_btn",
// "SettingsPage/card/name_row/username_txt", "SettingsPage/card/btn_close", "SettingsPage/card/about_btn",
// "WordCard/card/word_txt" (pinyin_txt, gloss_txt, note_txt, btn_close), "WordCard/veil",
// "AboutPage/card/name_txt" (version_txt, credit_txt, btn_close), "AboutPage/card/licence/Paragraph[i]",
// "DownloadWin/card/percentLabel",
// "ReconnectPage/card/reconnect_btn", "ShopPage/card/gold_txt", "ShopPage/card/list/ShopItem[i]". The share
// sheet stands on the bottom edge instead: "SharePage/bg" (the shade, carrying "bg/sheet"),
// "SharePage/friends_btn", "SharePage/circles_btn". The loading page has no card, only the veil with
// "LoadingPage/spinner" and "LoadingPage/note".

struct DialogTemplates {
    static void Register();
};
