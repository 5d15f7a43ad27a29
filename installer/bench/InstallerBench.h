// The installer benchmark's parts: each file's set-up (which checks its results first) and its
// summary over the best times by "function/argument".
#pragma once

#include <map>
#include <string>

// LwMenuBench.cpp: the menu files and their check against the step-by-step rule.
void PrepareMenuBench();
void SummarizeMenuBench(const std::map<std::string, double>& ms);

// AdminCopyBench.cpp: the payload and the helper's thread, both copies checked first; the summary
// ends the helper.
void PrepareAdminBench();
void SummarizeAdminBench(const std::map<std::string, double>& ms);
// CompletionPageBench.cpp: the completion page's report against the same texts in a plain box.
void PreparePageBench();
void SummarizePageBench(const std::map<std::string, double>& ms);
