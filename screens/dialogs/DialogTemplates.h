#pragma once
// DialogTemplates: the page templates of the dialogs a round opens, "Alert" and "UseGoldWin".

struct DialogTemplates {
    static void Register();
};
