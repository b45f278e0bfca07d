#pragma once
// HomeTemplates: the page templates "HomePage", "StartPage" and "LoginPage".
//   HomePage: "leaf", "title", "tagline", "play_btn", "challenge_btn", and the row "share_btn",
//             "settings_btn", "shop_btn" (each button's caption is its child "label").
//   StartPage: the title, "loading", and "reconnect" (a ReconnectPage holding "card/reconnect_btn").
//   LoginPage: the title and "card" holding "username_txt", "error_txt", "loading" and "ok_btn".

struct HomeTemplates {
    static void Register();
};
