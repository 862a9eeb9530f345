/*
 * Writes and reads the move journal: a first line with the phase and the format mark " 2", then
 * four NUL-ended fields for each file (from, to, source identity, placed identity), where an
 * absent identity is written as "-". Parsing accepts the earlier form without the mark, which has
 * two fields per file and no identities. It refuses the whole journal on an unknown phase, a field
 * with no ending NUL, a field count that does not fit, an empty path or an identity that does not
 * parse. MoveJournalFile replaces the file on each write and unlinks it at end(); with an empty
 * path, write succeeds without touching the disk.
 */
#include "analysis/batch/jobs/move_journal.h"

#include "platform/text/replacing_file.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

constexpr std::string_view kFormat = " 2";

bool knownPhase(std::string_view phase) {
    return phase == "run" || phase == "place" || phase == "remove";
}

std::string identityField(const std::optional<FileIdentity>& id) {
    return id ? IdentityText(*id) : std::string("-");
}

bool parseIdentityField(std::string_view field, std::optional<FileIdentity>& id) {
    if (field == "-")
        return true;
    id = ParseIdentity(field);
    return id.has_value();
}

} // namespace

std::string MoveJournalText(const MoveJournal& journal) {
    std::string text = journal.phase + std::string(kFormat) + "\n";
    for (const MoveJournalEntry& e : journal.entries) {
        // NUL ends each field, and a path cannot contain NUL, so paths may hold newlines.
        text += e.from + '\0' + e.to + '\0';
        text += identityField(e.source) + '\0' + identityField(e.placed) + '\0';
    }
    return text;
}

std::optional<MoveJournal> ParseMoveJournal(std::string_view text) {
    const std::size_t eol = text.find('\n');
    if (eol == std::string_view::npos)
        return std::nullopt;
    MoveJournal journal;
    std::string_view phase = text.substr(0, eol);
    // A phase line that is just " 2" is not read as marked; it then fails the phase check.
    journal.identified = phase.size() > kFormat.size() && phase.ends_with(kFormat);
    if (journal.identified)
        phase.remove_suffix(kFormat.size());
    if (!knownPhase(phase))
        return std::nullopt;
    journal.phase = std::string(phase);
    std::vector<std::string_view> fields;
    for (std::string_view body = text.substr(eol + 1); !body.empty();) {
        const std::size_t end = body.find('\0');
        if (end == std::string_view::npos)
            return std::nullopt; // a field without its end
        fields.push_back(body.substr(0, end));
        body.remove_prefix(end + 1);
    }
    const std::size_t perFile = journal.identified ? 4 : 2;
    if (fields.size() % perFile != 0)
        return std::nullopt;
    for (std::size_t i = 0; i < fields.size(); i += perFile) {
        MoveJournalEntry e;
        e.from = std::string(fields[i]);
        e.to = std::string(fields[i + 1]);
        if (e.from.empty() || e.to.empty())
            return std::nullopt;
        if (journal.identified &&
            (!parseIdentityField(fields[i + 2], e.source) || !parseIdentityField(fields[i + 3], e.placed)))
            return std::nullopt;
        journal.entries.push_back(std::move(e));
    }
    return journal;
}

void MoveJournalFile::setPath(const std::string& path) {
    // A new path lets the next failure be logged again.
    if (path != path_)
        told_ = false;
    path_ = path;
}

bool MoveJournalFile::write(const MoveJournal& journal, std::vector<std::string>& log) {
    if (path_.empty())
        return true;
    text::ReplacingFile file(path_);
    // told_ makes a run of failed writes produce one log line; a success clears it so that the
    // next failure is reported.
    if (file.ok() && file.write(MoveJournalText(journal)) && file.commit()) {
        told_ = false;
        return true;
    }
    if (!told_)
        log.push_back("Cannot write the move journal " + path_ + ": " + std::strerror(errno ? errno : EIO) +
                      ". Jobs' files are moved without it until it can be written again; a move cut short "
                      "by a crash meanwhile is not completed or undone at the next start.");
    told_ = true;
    return false;
}

void MoveJournalFile::end() {
    // The folder is synced only after a successful unlink; an empty path or a failed unlink leaves
    // nothing to sync.
    if (!path_.empty() && ::unlink(path_.c_str()) == 0)
        text::syncFolderOf(path_);
}
