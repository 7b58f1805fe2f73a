#pragma once
// Pages for the pilot-book tests: parsing text into an element list, laying it out, and a readable
// dump of the list.

#include <memory>
#include <string>
#include <vector>

#include "pilotbook/htk_defs.h"

namespace pb_test {

// A page record on the heap, prepared as the HTML task prepares one.
struct Page {
    std::unique_ptr<HTML_PAGE_INFO> info{new HTML_PAGE_INFO()};
    Page();
    ~Page();
    HT_CONTEXT* ctx() { return &info->htcontext; }
    HTML_DISPLAY_INFO& di() { return info->displayinfo; }
    // Parses html into the list.
    void parse(const std::string& html);
    // Parses and lays out for a window of width x height.
    UINT32 layout(const std::string& html, SINT width, SINT height = 369);
};

// One token per element: "T[text]" for a text run (with its format in hex after a slash when it is
// not the start format), "BR", "PRE[text]", "A[target]", "NAME[mark]", "IMG", "C[comment]",
// "TITLE[text]".
std::vector<std::string> dump(HT_CONTEXT* ctx);
std::string joined(const std::vector<std::string>& tokens);

}  // namespace pb_test
