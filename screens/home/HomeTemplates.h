#pragma once
// HomeTemplates: the page templates "HomePage", "StartPage" and "LoginPage".

struct HomeTemplates {
    static void Register();
};
