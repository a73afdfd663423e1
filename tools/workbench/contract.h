#pragma once

#include <iosfwd>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "tools/workbench/workbench.h"

namespace platefin::workbench {

// The data contract of a page, found by watching it: the page is opened as a host opens it
// (LoadForm, Resize, CloseForm) on the case with every boundary call recorded, and each host
// item its attach looks up is then taken out of a fresh copy of the case in turn to see
// whether LoadForm still gives a page. Nothing in it is written by hand.
struct ContractItem {
  std::string name;         // as the page asks for it
  std::string collection;   // InputVariables, Scalars, ThermoInfos, ...
  bool in_case = false;     // the case holds it
  std::string shape;        // "rows x columns x pages", "scalar", "holder", "" when not in the case
  std::string stream_axis;  // "column", "page", "column and page" or "" (none selected)
  bool read = false;
  bool written = false;
  bool looked_up_at_attach = false;
  std::set<std::string> bound_by;  // controls whose settings name it
  // "needed": LoadForm gives no page without it; "needed to resize" / "needed to close": the
  // page opens without it but that member then fails; "optional": looked up at attach, and
  // the whole protocol runs without it; "bound": only named by a control's binding.
  std::string need;
  std::string failure;            // what fails without it ("LoadForm NAME: ...", "CloseForm: ...")
  std::set<std::string> members;  // members called on the item itself
};

struct FamilyBranch {
  std::string application_name;
  std::vector<std::string> reads_also;  // "Collection NAME" looked up only under this name
  std::vector<std::string> reads_not;   // looked up under the case's name only
  std::string stops;                    // why the attach did not complete, "" when it did
};

struct PageContract {
  std::string form_name;
  std::string case_name;
  std::string application_name;                // of the case
  std::string load_failure;                    // LoadForm gave no page on the case itself: why
  std::vector<std::string> protocol_failures;  // "resize: Code: message", "close: ..."
  std::vector<ContractItem> items;
  std::vector<std::string> created;  // temporaries the page adds
  // "Interface.Member" -> the steps calling it ("attach", "resize", "close").
  std::map<std::string, std::set<std::string>> host_members;
  bool reads_application_name = false;
  std::vector<FamilyBranch> families;
};

// The contract of one page on the case (a per-stream page on request.stream).
PageContract MakeContract(const CaseChoice& choice, const PageRequest& request);

void PrintContract(const PageContract& contract, std::ostream& out);
nlohmann::ordered_json ContractJson(const PageContract& contract);

// The table of the host interfaces and members each family of pages calls.
void PrintHostMemberTable(const std::vector<PageContract>& contracts, std::ostream& out);

// `contract --all`: every page's contract (the per-stream pages for stream 1) written into
// `dir` as PAGE.md, the member table as host-members.md, and the table spliced into `doc`
// between its markers (when `doc` is not empty). With `check`, nothing is written: the files
// are compared and every one that differs is named; the return is the exit status.
int WriteAllContracts(const CaseChoice& choice, const std::string& dir, const std::string& doc,
                      bool check, std::ostream& out);

}  // namespace platefin::workbench
