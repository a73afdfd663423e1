// The smallest host of the forms module: its own case data in memory, the host interfaces the
// two pages it opens use, and nothing else. It opens frmPlaGeneral, changes a value as a user
// would, resizes and closes the page, then opens and closes frmAplComp1. Exit status 0 when all
// of that worked.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platefin/component/CPlateFin.h"
#include "platefin/host/errors.h"
#include "platefin/host/host_app.h"
#include "platefin/host/platform.h"
#include "platefin/pages/common/platform_install.h"
#include "platefin/version.h"
#include "platefin/view/page.h"

namespace {

using platefin::Error;
using platefin::ErrorCode;
using platefin::Variant;
namespace host = platefin::host;

// What this host does not offer: a clear failure naming the member, never a crash.
[[noreturn]] void Unsupported(const std::string& member) {
  // Throwing through one [[noreturn]] helper lets members that return a value, such as
  // ElementValueSI, consist of this call alone with no dummy return after it.
  throw Error(ErrorCode::kHostFailure, "the minimal host does not offer " + member);
}

// Names of the case match regardless of letter case.
std::string Folded(std::string name) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values other
  // than EOF, which a plain char can hold for non-ASCII bytes.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

// One item of the host's own data store: rows x columns x pages values, column-major.
struct Entry {
  std::string name;
  int32_t rows = 1;
  int32_t columns = 1;
  int32_t pages = 1;
  // The length is rows * columns * pages, set once in MakeItem and not changed afterwards. The
  // index arithmetic in StoreVariable relies on that.
  std::vector<Variant> values;
  // Parallel to values: the same index addresses an element and its status. Zero reads as "not
  // input" in IsItemInput and IsInput, anything else as input. Writing a value leaves the status
  // as it was.
  std::vector<int32_t> status;
  std::string caption;
};

// Builds an item with every element set to the same value and every status 0. The shape is taken
// as given, so callers must pass dimensions of at least 1: StoreScalar reads values[0] without a
// check. MakeItem("StrBuff", 10, 1, 1) gives ten default-constructed values.
std::shared_ptr<Entry> MakeItem(std::string name, int32_t rows, int32_t columns, int32_t pages,
                                Variant value = {}) {
  auto item = std::make_shared<Entry>();
  item->name = std::move(name);
  item->rows = rows;
  item->columns = columns;
  item->pages = pages;
  item->values.assign(static_cast<size_t>(rows * columns * pages), value);
  // Sized from values rather than from the shape again, so the two vectors cannot differ in
  // length.
  item->status.assign(item->values.size(), 0);
  // Copied from the item, not from the parameter, whose text was moved away above.
  item->caption = item->name;
  return item;
}

// A view of one stored item. The values and statuses belong to the shared Entry, so a write
// through one view is seen by every other view of that item, while the selected column, selected
// page and active flag belong to this view alone. Element methods address by row and column, Item
// methods by a 1-based number running down the columns of the selected page; both end in the same
// vector.
class StoreVariable : public host::Variable {
 public:
  explicit StoreVariable(std::shared_ptr<Entry> item) : item_(std::move(item)) {}
  std::string TraceName() const override { return "<Variable " + item_->name + ">"; }

  const std::string& Name() override { return item_->name; }
  bool Active() override { return active_; }
  void SetActive(bool active) override { active_ = active; }
  void ActiveInColumn(int16_t, bool) override {}
  int16_t Column() override { return column_; }
  // Stored unchecked. A column outside the item shows up only when an element is next addressed
  // with column 0, where Index throws.
  void SetColumn(int16_t column) override { column_ = column; }
  int16_t Page() override { return page_; }
  // Also unchecked here; Index and FlatIndex both use the page, but only Index tests its range.
  void SetPage(int16_t page) override { page_ = page; }
  int32_t RowCount() override { return item_->rows; }
  int32_t ColumnCount() override { return item_->columns; }
  // Counts one page, not the whole item: TolvaPropertyMethod holds 2 x 1 x 2 = 4 values, yet this
  // gives 2, which matches the range FlatIndex accepts.
  int32_t ElementCount() override { return item_->rows * item_->columns; }
  void SetElementCount(int32_t, const std::string&) override { Unsupported("SetElementCount"); }
  // The row of the last non-empty element, not the number of filled ones: a column with values in
  // rows 1 and 4 gives 4. An entirely empty column gives 0. Column 0 means the selected column, as
  // in Index.
  int32_t FilledRows(int16_t column) override {
    for (int32_t r = item_->rows; r >= 1; --r) {
      if (!At(r, column).IsEmpty()) return r;
    }
    return 0;
  }
  // The same search from the end, over the whole selected page in column-major order. In a 10 x 2
  // item whose last value is in row 3 of column 2 the answer is 13, however many elements before
  // it are empty.
  int16_t FilledCount() override {
    for (int32_t i = ElementCount(); i >= 1; --i) {
      if (!Flat(i).IsEmpty()) return static_cast<int16_t>(i);
    }
    return 0;
  }
  Variant ElementValue(int32_t row, int32_t column, const Variant& default_value) override {
    const Variant& v = At(row, column);
    // The default stands in for an empty element in the answer only; the store is not changed by
    // reading.
    return v.IsEmpty() ? default_value : v;
  }
  std::string ElementText(int32_t row, int32_t column) override { return At(row, column).ToText(); }
  void SetElementText(int32_t row, int32_t column, const std::string& text) override {
    // The element now holds a string even if it held a number before. Nothing here parses the text
    // or checks it against the earlier type.
    At(row, column) = text;
  }
  // The unnamed third argument is ignored: the value is stored exactly as passed.
  void SetElementValue(int32_t row, int32_t column, const Variant&, const Variant& value) override {
    At(row, column) = value;
  }
  void SetElementString(int32_t row, int32_t column, const std::string& text) override {
    At(row, column) = text;
  }
  int32_t ElementStatus(int32_t row, int32_t column) override {
    return item_->status[Index(row, column)];
  }
  void SetElementStatus(int32_t row, int32_t column, int32_t status) override {
    item_->status[Index(row, column)] = status;
  }
  Variant ItemValue(int32_t index, const Variant& default_value) override {
    const Variant& v = Flat(index);
    return v.IsEmpty() ? default_value : v;
  }
  std::string ItemText(int32_t index) override { return Flat(index).ToText(); }
  void SetItemText(int32_t index, const std::string& text) override { Flat(index) = text; }
  void SetItemValue(int32_t index, const Variant&, const Variant& value) override {
    Flat(index) = value;
  }
  // This store keeps no lists of choices: an element's list text is its text.
  std::string ItemListText(int32_t index) override { return ItemText(index); }
  void SetItemListText(int32_t index, const std::string& text) override {
    SetItemText(index, text);
  }
  // Reads the same vector as ElementStatus, so a status set by row and column is visible by item
  // number and the other way round.
  bool IsItemInput(int32_t index) override { return item_->status[FlatIndex(index)] != 0; }
  void SetItemInputStatus(int32_t index, int32_t status) override {
    item_->status[FlatIndex(index)] = status;
  }
  // Empties the value only; the element's status stays.
  void ResetItem(int32_t index) override { Flat(index) = Variant(); }
  void ReloadChoices(int32_t) override {}
  // Works on the whole vector, so every page is emptied and not just the selected one. The shape
  // and the statuses are kept.
  void Clear(int32_t) override { std::fill(item_->values.begin(), item_->values.end(), Variant()); }
  void ClearPage(int16_t, int32_t) override { Unsupported("Variable.ClearPage"); }
  void ClearColumn(int16_t) override { Unsupported("Variable.ClearColumn"); }
  void PutItem(const std::string& text, int32_t index) override { Flat(index) = text; }
  void DeleteRow(int32_t) override { Unsupported("Variable.DeleteRow"); }
  Variant Quantity() override { return {}; }
  Variant DataType() override { return {}; }
  Variant UnitSet() override { return {}; }
  std::string Caption() override { return item_->caption; }
  std::string Unit() override { return ""; }
  Variant ElementValueSI(int32_t, int32_t) override { Unsupported("Variable.ElementValueSI"); }
  void SetValuesPureSI(int32_t, const Variant&) override {
    Unsupported("Variable.SetValuesPureSI");
  }

 private:
  // Column 0 is the column selected with SetColumn; elements lie on the selected page.
  size_t Index(int32_t row, int32_t column) const {
    // A fresh view starts at column 1, so column 0 means the first column until SetColumn is
    // called.
    const int32_t c = column == 0 ? column_ : column;
    // Row, column and page are each checked before the offset is computed. A column that is too
    // large could otherwise land on an element of the next page without leaving the vector.
    if (row < 1 || row > item_->rows || c < 1 || c > item_->columns || page_ < 1 ||
        page_ > item_->pages) {
      throw Error(ErrorCode::kIndexOutOfRange, item_->name + ": no element (" +
                                                   std::to_string(row) + ", " + std::to_string(c) +
                                                   ") on page " + std::to_string(page_));
    }
    // Column-major with 1-based arguments. In a 10 x 2 x 1 item, row 3 of column 2 is 2 + 10 * 1 =
    // 12. In the 2 x 1 x 2 item TolvaPropertyMethod, row 2 of column 1 on page 2 is 1 + 0 + 2 * 1
    // = 3, the last of its four values.
    return static_cast<size_t>((row - 1) + item_->rows * (c - 1) +
                               item_->rows * item_->columns * (page_ - 1));
  }
  size_t FlatIndex(int32_t index) const {
    const int32_t per_page = item_->rows * item_->columns;
    // The limit is one page, so numbers do not run on into the next page; SetPage has to be used
    // to reach it.
    if (index < 1 || index > per_page) {
      throw Error(ErrorCode::kIndexOutOfRange,
                  item_->name + ": no element " + std::to_string(index));
    }
    // Agrees with Index: in a 10 x 2 item, number 13 on page 1 gives offset 12, the same element
    // as row 3 of column 2.
    return static_cast<size_t>((index - 1) + per_page * (page_ - 1));
  }
  // At and Flat return references into the shared Entry, so assigning through them changes the
  // stored item itself. Both throw before touching the vector when the position is rejected.
  Variant& At(int32_t row, int32_t column) { return item_->values[Index(row, column)]; }
  Variant& Flat(int32_t index) { return item_->values[FlatIndex(index)]; }

  // Shared ownership keeps the item alive for as long as a view of it exists, even if its
  // collection has dropped or replaced it.
  std::shared_ptr<Entry> item_;
  bool active_ = true;
  int16_t column_ = 1;
  int16_t page_ = 1;
};

// A view of an item used as a single value: reads and writes go to element 0 of values and status.
// The text forms (Text, ValueText, ListText) all come from that one stored value, so they cannot
// disagree.
class StoreScalar : public host::Scalar {
 public:
  explicit StoreScalar(std::shared_ptr<Entry> item) : item_(std::move(item)) {}
  std::string TraceName() const override { return "<Scalar " + item_->name + ">"; }

  const std::string& Name() override { return item_->name; }
  // The argument is ignored, so an empty item comes back empty; StoreVariable::ElementValue would
  // substitute the caller's default there.
  Variant Value(const Variant&) override { return item_->values[0]; }
  void SetValue(const Variant&, const Variant& value) override { item_->values[0] = value; }
  std::string Text() override { return item_->values[0].ToText(); }
  void SetText(const std::string& text) override { item_->values[0] = text; }
  // Accepted and dropped, unlike StoreVariable, which remembers its flag.
  void SetActive(bool) override {}
  std::string ValueText() override { return Text(); }
  std::string ListText() override { return Text(); }
  void SetListText(const std::string& text) override { SetText(text); }
  bool IsInput() override { return item_->status[0] != 0; }
  void SetInputStatus(int32_t status) override { item_->status[0] = status; }
  void SetDefaultText(const std::string&) override {}
  void SetNodeIndex(const Variant&) override {}
  void SetNodeFlag(int32_t) override {}
  void ReloadChoices() override {}
  std::string Caption() override { return item_->caption; }
  std::string Unit() override { return ""; }

 private:
  std::shared_ptr<Entry> item_;
};

// A collection hands out a fresh view of the stored item each time (so a page's selected
// column or page never leaks into another's), and nothing for a name it does not hold.
class StoreVariables : public host::VariableCollection {
 public:
  // std::move is only a cast here: the pointer is taken inside the assignment, after Folded has
  // read item->name for the key. Adding a name that differs from a stored one only in letter case
  // replaces the stored item.
  void Add(std::shared_ptr<Entry> item) { items_[Folded(item->name)] = std::move(item); }
  host::Ref<host::Variable> Item(const std::string& name) override {
    auto it = items_.find(Folded(name));
    // Looked up with find rather than operator[], so asking for an unknown name does not create an
    // entry.
    if (it == items_.end()) return nullptr;
    return host::Ref<host::Variable>(std::make_shared<StoreVariable>(it->second));
  }

 private:
  std::map<std::string, std::shared_ptr<Entry>> items_;
};

// The counterpart of StoreVariables for single values, with the same folded keys and fresh views
// over shared items.
class StoreScalars : public host::ScalarCollection {
 public:
  void Add(std::shared_ptr<Entry> item) { items_[Folded(item->name)] = std::move(item); }
  host::Ref<host::Scalar> Item(const std::string& name) override {
    auto it = items_.find(Folded(name));
    if (it == items_.end()) return nullptr;
    return host::Ref<host::Scalar>(std::make_shared<StoreScalar>(it->second));
  }
  // Gives direct read access to the stored item, bypassing the view classes, so Run can check what
  // really reached the store. The pointer is not owning and is null for an unknown name.
  const Entry* Find(const std::string& name) const {
    auto it = items_.find(Folded(name));
    return it == items_.end() ? nullptr : it->second.get();
  }

 private:
  std::map<std::string, std::shared_ptr<Entry>> items_;
};

// This host keeps no temporary variables: the two pages it opens create none.
class NoTemporaries : public host::TemporaryVariableCollection {
 public:
  host::Ref<host::Variable> Item(const std::string&) override { return nullptr; }
  host::Ref<host::Variable> Add(const std::shared_ptr<host::HostApp>&, const std::string&, int32_t,
                                const std::string& name, const Variant&, const Variant&,
                                const Variant&, const Variant&, const Variant&) override {
    // Lookups and removals are harmless no-ops on an empty collection, but an Add cannot be
    // honoured, so it fails with the requested name in the message.
    Unsupported("TemporaryVariables.Add(\"" + name + "\")");
  }
  void Remove(const std::string&) override {}
};

// Answers the user-interface calls without a window or a person. Questions get a fixed answer that
// amounts to declining (no file chosen, no case selected, nothing prepared or generated), and the
// calls that would have to change data throw through Unsupported.
class Ui : public host::UiServices {
 public:
  // A desktop host makes the page's window (`child`, the page's tab control) a child of its own
  // window `parent`; this host has no windows and only notes it.
  void ReparentWindow(int32_t child, int32_t parent) override {
    std::cout << "  window " << child << " now in window " << parent << "\n";
  }
  std::string GetMessageText(const std::string&, const std::string& key, const Variant&) override {
    // Returns the key instead of a real text, so printed messages still show which one was asked
    // for.
    return "(message " + key + ")";
  }
  void NotifyCountChange(const std::shared_ptr<host::HostApp>&, const std::string&, int32_t,
                         Variant&) override {}
  // Keeps the size the page now has; a desktop host also moves `control` by the change.
  void AnchorControl(host::WindowObject&, const Variant&, const Variant&, int32_t width,
                     int32_t height, int32_t& last_width, int32_t& last_height) override {
    last_width = width;
    last_height = height;
  }
  void StreamCountSet(const std::shared_ptr<host::HostApp>&) override {}
  void UpdateStreamCount(const std::shared_ptr<host::HostApp>&, int16_t, Variant&) override {
    Unsupported("UIServices.UpdateStreamCount");
  }
  bool PrepareThermo(const std::shared_ptr<host::HostApp>&) override { return false; }
  std::string OpenFileDialog(host::FileDialogObject&) override { return ""; }  // cancelled
  void LoadProblemFile(const std::shared_ptr<host::HostApp>&, const std::string&,
                       int16_t) override {
    Unsupported("UIServices.LoadProblemFile");
  }
  bool GenerateCurves(const std::shared_ptr<host::HostApp>&, int16_t, const std::string&,
                      const std::string&, const std::string&) override {
    return false;
  }
  std::string CaseLetter(int32_t) override { return "A"; }
  bool SelectCase(int32_t, const std::shared_ptr<host::HostApp>&) override { return false; }
};

// Prints tab status changes instead of drawing them. It has no nodes to hand out, so GetNodes
// gives null.
class Tree : public host::Navigator {
 public:
  void SetTabStatus(const std::string& page, const std::string& tab, int32_t index,
                    bool complete) override {
    std::cout << "  navigator: " << page << " " << tab << " " << index
              << (complete ? " complete" : " incomplete") << "\n";
  }
  void ReloadFormNavigator(int16_t) override {}
  host::Ref<host::NavigatorNodes> GetNodes() override { return nullptr; }
};

class NoService : public host::Service {
 public:
  Variant StartUpMode() override { return {}; }
  Variant EnableRunButton() override { return {}; }
};

// The host application object over the store. Two streams.
class MinimalHost : public host::HostApp {
 public:
  // The member initialisers have already run when the constructor body starts, so the collections
  // FillCase adds to exist by then.
  MinimalHost() { FillCase(); }

  const StoreScalars& scalars() const { return *scalars_; }

  std::string ApplicationName() override { return "PlateFin"; }
  int16_t NumberOfStreams() override { return kStreams; }
  void SetNumberOfStreams(int16_t) override { Unsupported("HostApp.SetNumberOfStreams"); }
  int32_t CurrentCase() override { return 1; }
  Variant MessageContext() override { return {}; }
  void SendCommand(const std::string&) override {}
  void SetPageStatus(const std::string& page, const std::string& tab, int32_t index,
                     const Variant& flag) override {
    // Keyed by page, tab and index joined with slashes. Unlike item names, these keys are not
    // folded, so letter case matters when the status is read back.
    status_[page + "/" + tab + "/" + std::to_string(index)] = flag.ToBool();
  }
  bool GetPageStatus(const std::string& page, const std::string& tab, int32_t index) override {
    auto it = status_.find(page + "/" + tab + "/" + std::to_string(index));
    // A tab whose status was never set reads as false, and asking does not add it to the map.
    return it != status_.end() && it->second;
  }
  void SetPageHidden(const std::string&, const std::string&, int32_t, const Variant&) override {}
  // A constant answer: the setter below ignores its arguments, so a page that writes false still
  // reads true.
  bool StreamHasOwnProperties(int16_t) override { return true; }
  void SetStreamHasOwnProperties(int16_t, bool) override {}
  // Kept as the page's own Variant and handed back unchanged; the host itself never acts on it.
  Variant ChangeTracking() override { return change_tracking_; }
  void SetChangeTracking(const Variant& value) override { change_tracking_ = value; }
  bool LoadPropertiesFile(const std::shared_ptr<host::Variable>&, int16_t) override {
    return false;
  }
  bool LoadPropertiesFileForSide(const std::shared_ptr<host::Scalar>&, int16_t,
                                 const std::string&) override {
    return false;
  }
  void ComponentsChanged(int16_t) override {}
  host::Ref<host::HostObject> PropertiesObject(int16_t) override { return nullptr; }
  void SetPropertiesObject(int16_t, const std::shared_ptr<host::HostObject>&) override {}
  host::Ref<host::PropertiesManagerApi> PropertiesManager() override { return nullptr; }
  host::Ref<host::ThermoInfoCollection> ThermoInfos() override { return nullptr; }
  bool HasValues(const host::NameArgs&) override { return false; }
  void SetVariablesActive(int32_t, const host::NameArgs&) override {}
  // The collection is the same object on each call; only the views that its Item hands out are
  // new. An edit made through one page is therefore there for the next page that opens.
  host::Ref<host::VariableCollection> InputVariables() override { return inputs_; }
  host::Ref<host::VariableCollection> ResultVariables() override { return results_; }
  host::Ref<host::VariableCollection> GlobalVariables() override { return globals_; }
  host::Ref<host::TemporaryVariableCollection> TemporaryVariables() override {
    return temporaries_;
  }
  host::Ref<host::ScalarCollection> Scalars() override { return scalars_; }
  host::Ref<host::ScalarCollection> ResultScalars() override { return result_scalars_; }
  host::Ref<host::UiServices> UIServices() override { return ui_; }
  host::Ref<host::Navigator> FormNavigator() override { return navigator_; }
  host::Ref<host::Service> QELService() override { return service_; }

 private:
  static constexpr int16_t kStreams = 2;
  static constexpr int32_t kComponents = 10;

  // The case: what frmPlaGeneral shows and what frmAplComp1 needs at attach (its data contract
  // in docs/pages/ lists them, with their shapes).
  void FillCase() {
    // Single values. Run relies on Exch_NumParallel being in this list and starting at 1, so that
    // reading 4 later shows the edit arrived.
    for (const char* name : {"Exch_NumParallel", "Exch_NumPerUnit", "Exch_NumXpasses",
                             "Exch_NumLayerGroups", "PFkettle_NumNozzles"}) {
      scalars_->Add(MakeItem(name, 1, 1, 1, Variant(1)));
    }
    for (const char* name : {"Exch_CoreLength", "Exch_CoreWidth", "Exch_StackHeight"}) {
      scalars_->Add(MakeItem(name, 1, 1, 1, Variant(1.5)));
    }
    scalars_->Add(MakeItem("TolvaReferenceFilename", 1, 1, 1, Variant("")));
    // Per-stream settings: one row per stream. Databank 1 for both streams.
    for (const char* name :
         {"ApplicationType", "CompositionSpecification", "DBToBeUsed", "FlashOption",
          "FreeWaterMethod", "NumberOfPointsOnCurve", "PropertyMethod", "PropertyMethodString",
          "Solubility", "TemperatureHigh", "TemperatureLow", "TemperatureRangeOption",
          "TolvaFileName", "VLECalculationMethod"}) {
      inputs_->Add(MakeItem(name, kStreams, 1, 1, Variant(1)));
    }
    // The one item with more than one page: a row per stream and a page per stream, four values in
    // all, each 1.
    inputs_->Add(MakeItem("TolvaPropertyMethod", kStreams, 1, kStreams, Variant(1)));
    // No value is passed, so the ten elements are default-constructed Variants, as are those of
    // the component lists below.
    inputs_->Add(MakeItem("StrBuff", kComponents, 1, 1));
    // Component lists: one row per component, one column per stream.
    for (const char* name : {"CalorixDBComposition", "CalorixDBHypID", "CalorixDBSymbols",
                             "ComponentType", "KelmDBComposition", "KelmDBSymbol",
                             "TolvaDBComposition", "TolvaDBName", "TolvaDBSymbol"}) {
      // Twenty elements each: offsets 0 to 9 are the components of stream 1, offsets 10 to 19
      // those of stream 2.
      inputs_->Add(MakeItem(name, kComponents, kStreams, 1));
    }
  }

  std::shared_ptr<StoreVariables> inputs_ = std::make_shared<StoreVariables>();
  // FillCase puts nothing in the results, the globals or the result scalars, so a lookup in them
  // gives null for every name.
  std::shared_ptr<StoreVariables> results_ = std::make_shared<StoreVariables>();
  std::shared_ptr<StoreVariables> globals_ = std::make_shared<StoreVariables>();
  std::shared_ptr<NoTemporaries> temporaries_ = std::make_shared<NoTemporaries>();
  std::shared_ptr<StoreScalars> scalars_ = std::make_shared<StoreScalars>();
  std::shared_ptr<StoreScalars> result_scalars_ = std::make_shared<StoreScalars>();
  std::shared_ptr<Ui> ui_ = std::make_shared<Ui>();
  std::shared_ptr<Tree> navigator_ = std::make_shared<Tree>();
  std::shared_ptr<NoService> service_ = std::make_shared<NoService>();
  std::map<std::string, bool> status_;
  Variant change_tracking_;
};

// The desktop services: message boxes on standard output, answered OK; no registry; no outside
// objects (the two pages create none on this case).
class ConsolePlatform : public host::Platform {
 public:
  host::MsgBoxResult MsgBox(const host::MsgBoxRequest& request) override {
    // Nothing waits for input: the text is printed and the call returns at once, so a run with
    // messages still finishes unattended.
    std::cout << "  message: " << request.text << "\n";
    return host::MsgBoxResult::kOK;
  }
  int16_t MousePointer() override { return pointer_; }
  void SetMousePointer(int16_t pointer) override { pointer_ = pointer; }
  // With no key ever opened, there is no handle for the two registry calls below to work on.
  std::optional<int32_t> RegOpenKey(const std::string&) override { return std::nullopt; }
  host::RegistryRead RegQueryValue(int32_t, const std::string&, int32_t) override { return {}; }
  void RegCloseKey(int32_t) override {}
  // True for a directory as well as a file. A path that does not exist gives false, while an
  // operating-system failure during the test throws std::filesystem::filesystem_error.
  bool FileExists(const std::string& path) override { return std::filesystem::exists(path); }
  host::Ref<host::ComponentListFiller> CreateComponentListFiller() override { return nullptr; }
  host::Ref<host::KelmComponentSearch> CreateKelmComponentSearch() override { return nullptr; }
  host::Ref<host::ThermoComponent> CreateThermoComponent() override { return nullptr; }
  host::Ref<host::RecapVariablesDialog> CreateRecapVariablesDialog() override { return nullptr; }
  // The typed creators above report absence with null; a request by name throws instead, and the
  // message says which object was wanted.
  host::Ref<host::HostObject> CreateObject(const std::string& name) override {
    throw Error(ErrorCode::kNotFound, "the minimal host creates no \"" + name + "\"");
  }

 private:
  int16_t pointer_ = host::kDefaultPointer;
};

// Passed to LoadForm as the number of the host's window. No real window stands behind it.
constexpr int32_t kMainWindow = 100;

// Loads a page, sizes it and prints its visible tabs, the current one in square brackets. A page
// is always returned: when loading fails this throws, so callers need no null check, but they must
// call CloseForm themselves.
std::shared_ptr<platefin::view::Page> Open(platefin::component::CPlateFin& component,
                                           const std::string& name,
                                           const std::shared_ptr<MinimalHost>& app) {
  std::cout << "LoadForm " << name << "\n";
  auto page = component.LoadForm(name, app, kMainWindow);
  if (!page) {
    // Read only after LoadForm gave no page, and it can itself be empty, hence the fallback text
    // below.
    const auto& failure = component.LastLoadFailure();
    throw std::runtime_error("LoadForm " + name + " gave no page: " +
                             (failure ? failure->what() : std::string("no reason kept")));
  }
  float width = 12000;
  float height = 9000;
  page->Resize(width, height);
  // Taken after Resize, so what is printed describes the page at its new size.
  const platefin::view::PageView view = page->View();
  std::cout << "  " << view.tab_control << ", " << view.tabs.size() << " tabs:";
  for (const auto& tab : view.tabs) {
    // Hidden tabs are skipped here although the count printed above includes them, so the number
    // can exceed the captions listed.
    if (tab.visible)
      std::cout << (tab.current ? " [" : " ") << tab.caption << (tab.current ? "]" : "");
  }
  std::cout << "\n";
  return page;
}

int Run() {
  std::cout << "forms module " << PLATEFIN_FORMS_VERSION << "\n";
  // Done before the first LoadForm, so that the pages find this platform when they need a desktop
  // service.
  platefin::pages::InstallPlatform(std::make_shared<ConsolePlatform>());
  auto app = std::make_shared<MinimalHost>();
  platefin::component::CPlateFin component;

  auto general = Open(component, "frmPlaGeneral", app);
  // If View returns by value, binding the loop to a member of the result keeps the whole temporary
  // alive until the loop ends.
  for (const auto& c : general->View().controls) {
    if (c.shown && c.kind == platefin::view::ControlKind::kField && !c.text.empty()) {
      std::cout << "  " << c.id << " " << c.variable << " = " << c.text << "\n";
    }
  }
  // The user types 4 into the field of Exch_NumParallel and leaves it.
  general->Act("QELEdit1", 0, platefin::view::UserAction::Enter(Variant(4)));
  // Read from the store, not from the page's view: Run never writes the item itself, so a 4 here
  // came through the page. Find is dereferenced unchecked because FillCase always adds this name.
  // The text is copied before the page closes, so the later check concerns the edit and not
  // anything closing might do.
  const std::string now = app->scalars().Find("Exch_NumParallel")->values[0].ToText();
  std::cout << "  Exch_NumParallel is now " << now << "\n";
  general->CloseForm();
  // Compared as text, which works whether the page stored a number or a string. The check comes
  // after CloseForm so the page is closed even when the edit failed.
  if (now != "4") throw std::runtime_error("the edit did not reach the host's data");

  // Uses the same component and host as the first page, so it opens on the case as the edit left
  // it.
  auto comp = Open(component, "frmAplComp1", app);
  comp->CloseForm();

  // Comes last, once both pages are closed.
  platefin::pages::ResetModuleState();
  std::cout << "done\n";
  return 0;
}

}  // namespace

int main() {
  try {
    return Run();
  } catch (const std::exception& e) {
    // A failure in any step of Run that throws a std::exception ends here as one line on standard
    // error and exit status 1.
    std::cerr << "minimal_host: " << e.what() << "\n";
    return 1;
  }
}
