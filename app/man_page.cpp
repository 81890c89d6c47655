/*
 * Builds the manual page as one roff string: a fixed head, a synopsis and an options list that
 * both walk the flag table, then fixed closing sections. Text from the table and the version pass
 * through the escaping helper, while the literal sections carry their escapes by hand.
 */
#include "app/man_page.hpp"

#include "app/command_line.hpp"

namespace app {

namespace {

// Text as roff shows it literally: backslashes doubled, hyphens as minus signs, and no line
// that starts like a request.
std::string roff(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\') {
            // Escapes are added one character at a time to a separate string, so an added
            // backslash is not escaped again: --data-dir becomes \-\-data\-dir.
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else {
            out += c;
        }
    }
    // roff reads a leading dot or apostrophe as a request. The zero-width \& in front prevents
    // that, so .5 becomes \&.5 and still prints as .5.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) {
        out.insert(0, "\\&");
    }
    return out;
}

// .TP takes the next line as the tag and what follows as its indented text, so the names must stay
// on one line and the help on the next.
std::string flagItem(const Flag& flag) {
    std::string item = ".TP\n\\fB" + roff(flag.name) + "\\fR";
    if (flag.shortName != nullptr) {
        item += ", \\fB" + roff(flag.shortName) + "\\fR";
    }
    if (flag.valueName != nullptr) {
        item += " \\fI" + roff(flag.valueName) + "\\fR";
    }
    return item + "\n" + roff(flag.help) + "\n";
}

}  // namespace

std::string manPage(const std::string& version) {
    std::string page = ".TH WILDCARGO 6 \"\" \"Wild Cargo " + roff(version) +
                       "\" \"Games\"\n"
                       ".nh\n"
                       ".ad l\n"
                       ".SH NAME\n"
                       "wildcargo \\- drive a livestock truck through ten scripted levels\n"
                       ".SH SYNOPSIS\n"
                       ".B wildcargo\n";
    for (const Flag& flag : flagTable()) {
        // The synopsis shows the long name only; short names appear under OPTIONS.
        page += "[\\fB" + roff(flag.name) + "\\fR";
        if (flag.valueName != nullptr) {
            page += " \\fI" + roff(flag.valueName) + "\\fR";
        }
        page += "]\n";
    }
    // This text skips the escaping helper, so new hyphens in flag names here need their backslash
    // written out.
    page +=
        ".SH DESCRIPTION\n"
        "Wild Cargo is a driving game: load the animals, take them down the road past "
        "wildlife, and deliver them to the drop zone. Without \\fB\\-\\-headless\\fR it opens a "
        "window; headless "
        "runs take a run script and write a trace, for tests and tools.\n"
        ".SH OPTIONS\n";
    for (const Flag& flag : flagTable()) {
        page += flagItem(flag);
    }
    page +=
        ".SH EXIT STATUS\n"
        "0 done, 1 autoplay did not finish, 2 bad arguments or script, 3 content error, "
        "4 progress could not be saved.\n"
        ".SH ENVIRONMENT\n"
        ".TP\n\\fBWILDCARGO_CONTENT\\fR\n"
        "Run on the content in this folder instead of the installed "
        "\\fIshare/wildcargo\\fR beside the binary.\n"
        ".TP\n\\fBXDG_DATA_HOME\\fR\n"
        "Preferences are kept in \\fI$XDG_DATA_HOME/wildcargo\\fR (default "
        "\\fI~/.local/share/wildcargo\\fR) unless \\fB\\-\\-data\\-dir\\fR names a folder.\n";
    return page;
}

}  // namespace app
