#pragma once
// RecordsTemplates: registers the statistics page ("StatsPage") and the daily board's page ("DailyPage").

struct RecordsTemplates {
    static void Register();
};
