/*
 * Connects the site-settings reader ReadINI to popups. Its two questions, whether to create a
 * missing TEMP folder and which highest mass to use, are put to the user in dialogs, and each
 * message is shown as soon as it arises.
 */
#include "analysis/gui/shell/site_settings_questions.h"

#include "analysis/gui/data/reader_messages.h"
#include "analysis/workbench/settings/setting_lines.h"
#include "analysis/workbench/settings/site_settings.h"
#include "platform/runtime/popups.h"

namespace {

bool askToCreateTempFolder(const std::string& folder, void (*beforeQuestion)()) {
    if (beforeQuestion)
        beforeQuestion();
    const std::string question = "Temp Folder '" + folder +
                                 "' not found.\nPlease create the folder -OR-\nChange the folder setting by "
                                 "editting vuvarazi.INI file.\n\nDo you want to create this folder ('" +
                                 folder + "')?";
    return ui::confirmPopup("Error in vuvarazi.INI file", question);
}

double askHighMass() {
    std::string answer;
    // A nonzero prompt result or an empty answer gives 0. Otherwise the answer, at most 31
    // characters long, is converted with SettingReal.
    if (ui::promptPopup("There was no Highest Mass value found in your VUVARAZI.INI file ",
                        "Do you want to select a highest mass to be viewed when opening the mass domain",
                        answer, 31) != 0)
        return 0;
    return answer.empty() ? 0 : SettingReal(answer);
}

} // namespace

int ReadSiteSettingsAskingTheUser(const std::string& programFolder, ProgramSettings& settings,
                                  void (*beforeQuestion)()) {
    SiteSettingsQuestions ask;
    // The lambda carries `beforeQuestion`, so that call runs just before the TEMP folder question
    // and not before the mass question.
    ask.createTempFolder = [beforeQuestion](const std::string& folder) {
        return askToCreateTempFolder(folder, beforeQuestion);
    };
    ask.highestMass = askHighMass;
    ReadReport report;
    report.showAtOnce = ShowReaderMessage; // between the questions, in the order they arise
    return ReadINI(programFolder, settings, ask, report);
}
