#include "platefin/host/memory/name_table.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platefin/host/errors.h"
#include "platefin/host/folded_names.h"
#include "platefin/host/memory/memory_variable.h"
#include "platefin/host/memory/standin.h"
#include "tests/support/case_builder.h"

namespace platefin {
namespace {

using memory::FoldedEqual;
using memory::FoldedHash;
using memory::MemoryScalar;
using memory::NameMap;

// The character-by-character rule the stand-in's names follow.
bool ReferenceEqual(const std::string& a, const std::string& b) {
  return host::FoldedNameEqual{}(a, b);
}

std::string FlipCase(std::string s, uint32_t pattern) {
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (((pattern >> (i % 32)) & 1) == 0) continue;
    if (c >= 'a' && c <= 'z') s[i] = static_cast<char>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') s[i] = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

TEST(FoldedNames, EveryByteAtEveryPlaceFoldsAsTheCharacterRuleSays) {
  // Each byte against each other at each place of names from 1 to 19 characters: the word at
  // a time fold must treat only 'A'..'Z' as letters (not '@', '[', '`', '{', nor bytes of
  // 0x80 and above whose low bits spell a letter), and the overlapping tail loads must compare
  // every character once.
  for (size_t length = 1; length <= 19; ++length) {
    for (size_t at = 0; at < length; ++at) {
      for (int x = 0; x < 256; ++x) {
        for (const int y : {x, x ^ 0x20, x ^ 0x80, x ^ 0xA0, x ^ 0x01}) {
          std::string a(length, 'q');
          std::string b(length, 'Q');
          a[at] = static_cast<char>(x);
          b[at] = static_cast<char>(y);
          const bool same = ReferenceEqual(a, b);
          ASSERT_EQ(FoldedEqual(a, b), same) << length << " " << at << " " << x << " " << y;
          if (same) {
            ASSERT_EQ(FoldedHash(a), FoldedHash(b)) << length << " " << at << " " << x;
          }
        }
      }
    }
  }
}

TEST(FoldedNames, NamesOfOtherLengthsOrOtherCharactersDiffer) {
  const std::vector<std::string> names = {"",
                                          "a",
                                          "Temporary_Wall1",
                                          "Temporary_Wall10",
                                          "Temporary_Wall11",
                                          "TolvaPropertyMethod",
                                          "TolvaPropertyMethoe",
                                          "Exch_NumStreams",
                                          "Exch_NumStream"};
  for (const std::string& a : names) {
    for (const std::string& b : names) {
      EXPECT_EQ(FoldedEqual(a, FlipCase(b, 0x5555u)), a == b) << a << " / " << b;
    }
  }
  // A hash spreads names that differ in one character.
  EXPECT_NE(FoldedHash("Temporary_Wall10"), FoldedHash("Temporary_Wall11"));
  EXPECT_NE(FoldedHash("ab"), FoldedHash("ba"));
  // Every character counts, wherever the words and the overlapping last word put it.
  for (size_t length = 1; length <= 25; ++length) {
    const std::string name(length, 'q');
    for (size_t at = 0; at < length; ++at) {
      std::string other = name;
      other[at] = 'r';
      EXPECT_NE(FoldedHash(name), FoldedHash(other)) << length << " " << at;
    }
  }
}

std::shared_ptr<MemoryScalar> NewScalar(const std::string& name, int value) {
  return std::make_shared<MemoryScalar>(std::make_shared<memory::BoundaryLog>(), name,
                                        memory::ScalarKind::kInput, Variant(value));
}

TEST(NameMap, FollowsAnOrderedMapThroughAddsReplacementsAndRemovals) {
  // Many items added, replaced under another letter case and removed in random order: the
  // map grows its index several times and closes the gaps of removals, and after every step
  // each name finds exactly the item an ordered map of folded names says.
  NameMap<MemoryScalar> map;
  std::map<std::string, std::shared_ptr<MemoryScalar>> model;
  std::mt19937 random(22);
  auto folded = [](const std::string& s) { return memory::FoldCase(s); };
  auto name_of = [&](uint32_t n) { return FlipCase("Var_" + std::to_string(n), random()); };
  for (int step = 0; step < 3000; ++step) {
    const uint32_t n = random() % 300;
    const std::string name = name_of(n);
    switch (random() % 3) {
      case 0:
      case 1: {
        auto item = NewScalar(name, step);
        auto old = map.Put(item);
        auto it = model.find(folded(name));
        EXPECT_EQ(old, it == model.end() ? nullptr : it->second);
        model[folded(name)] = item;
        break;
      }
      default: {
        auto taken = map.Take(name);
        auto it = model.find(folded(name));
        EXPECT_EQ(taken, it == model.end() ? nullptr : it->second);
        if (it != model.end()) model.erase(it);
      }
    }
    ASSERT_EQ(map.size(), model.size());
    if (step % 100 == 0 || step > 2900) {
      for (uint32_t k = 0; k < 300; ++k) {
        const std::string probe = name_of(k);
        auto it = model.find(folded(probe));
        ASSERT_EQ(map.Find(probe), it == model.end() ? nullptr : it->second) << probe;
      }
      size_t listed = 0;
      for (const auto& [key, item] : map.items()) {
        ASSERT_EQ(model.at(folded(item->name())), item);
        EXPECT_EQ(key.name.data(), item->name().data());  // the key views its own item's name
        ++listed;
      }
      EXPECT_EQ(listed, model.size());
    }
  }
}

TEST(NameMap, AReplacedItemCanGoAwayWhileItsSuccessorIsFound) {
  NameMap<MemoryScalar> map;
  auto first = NewScalar("Core_Length", 1);
  map.Put(first);
  auto second = NewScalar("CORE_LENGTH", 2);
  EXPECT_EQ(map.Put(second), first);
  first.reset();  // the old item and its name are gone; the key views the new one's
  ASSERT_EQ(map.Find("core_length"), second);
  EXPECT_EQ(map.items().front().first.name.data(), second->name().data());
  EXPECT_EQ(map.Take("Core_Length"), second);
  EXPECT_EQ(map.Find("core_length"), nullptr);
  EXPECT_EQ(map.size(), 0u);
}

// Calls nobody records still count, fail when told to and hand out Nothing when told to, each
// naming the call as a recorded one would.
TEST(FaultInjection, CallsNobodyRecordsAreCountedFailedAndEmptiedAsRecordedOnes) {
  memory::StandIn s = test::CaseBuilder().InputVariable("Fin_Height", {.rows = 2}).Build();
  ASSERT_FALSE(s.log->recording());
  auto inputs = s.host->InputVariables();
  auto v = inputs->Item("Fin_Height");
  s.log->ResetCount();
  s.log->FailCall(3);
  v->SetItemValue(1, "", 4.5);
  v->SetValuesPureSI(2, 7.0);
  try {
    v->ItemValue(1, "");
    FAIL() << "no failure";
  } catch (const Error& e) {
    EXPECT_EQ(e.code(), ErrorCode::kHostFailure);
    EXPECT_NE(std::string(e.what()).find("Variable(Fin_Height).ItemValue(1, \"\")"),
              std::string::npos)
        << e.what();
  }
  EXPECT_EQ(v->ItemValue(2, ""), Variant(7.0));
  EXPECT_EQ(s.log->call_count(), 4);

  s.log->FailCall(0);
  s.log->ResetCount();
  s.log->EmptyCall(2);
  EXPECT_NE(inputs->Item("Fin_Height"), nullptr);
  auto empty = inputs->Item("Fin_Height");
  ASSERT_EQ(empty, nullptr);
  try {
    empty->Name();
    FAIL() << "no failure";
  } catch (const Error& e) {
    EXPECT_EQ(e.code(), ErrorCode::kObjectNotSet);
    EXPECT_NE(std::string(e.what()).find("InputVariables.Item(\"Fin_Height\")"), std::string::npos)
        << e.what();
  }
  EXPECT_EQ(s.log->object_call_count(), 2);
}

// A temporary removed and let go is made new by a later Add: it must then be what a fresh one
// is, with nothing of the old one left; one a page still holds is never made new.
TEST(Temporaries, AnAddAfterARemovalGivesAFreshVariable) {
  memory::StandIn s = test::CaseBuilder().Recording().Build();
  auto temps = s.host->TemporaryVariables();
  {
    auto old = temps->Add(s.host, "Old caption", 12, "Temporary_Wall1", "Length", 5, 2, 0, 0);
    old->SetValuesPureSI(3, 1.5);
    old->SetItemText(2, "kept?");
    old->SetItemInputStatus(1, 1);
    old->SetItemValue(12, "", "x");
    old->SetItemText(15, "grown");  // a temporary grows on writes
    old->SetPage(2);
    old->SetElementValue(1, 1, "", 7);
    old->SetActive(false);
    old->ActiveInColumn(1, false);
    temps->Remove("Temporary_Wall1");
  }
  // The old one, made new: nothing of what it held within its new size is left.
  auto held = temps->Add(s.host, "", 3, "Temporary_Wall2", "", 3, "", 0, 0);
  for (int32_t i = 1; i <= 3; ++i) {
    EXPECT_EQ(held->ItemValue(i, "none"), Variant("none")) << i;
    EXPECT_FALSE(held->IsItemInput(i)) << i;
  }
  EXPECT_EQ(held->FilledCount(), 0);
  held->SetItemValue(1, "", 9);
  temps->Remove("Temporary_Wall2");

  auto fresh = temps->Add(s.host, "New caption", 4, "Temporary_Wall3", "Temperature", 3, 1, 0, 0);
  EXPECT_NE(fresh, held);
  EXPECT_EQ(fresh->Name(), "Temporary_Wall3");
  EXPECT_EQ(fresh->RowCount(), 4);
  EXPECT_EQ(fresh->ColumnCount(), 1);
  EXPECT_EQ(fresh->ElementCount(), 4);
  EXPECT_EQ(fresh->Page(), 1);
  EXPECT_EQ(fresh->Column(), 1);
  EXPECT_TRUE(fresh->Active());
  EXPECT_EQ(fresh->Caption(), "New caption");
  EXPECT_EQ(fresh->Unit(), "");
  EXPECT_EQ(fresh->Quantity(), Variant("Temperature"));
  EXPECT_EQ(fresh->DataType(), Variant(3));
  EXPECT_EQ(fresh->UnitSet(), Variant(1));
  for (int32_t i = 1; i <= 4; ++i) {
    EXPECT_EQ(fresh->ItemValue(i, "none"), Variant("none")) << i;
    EXPECT_FALSE(fresh->IsItemInput(i)) << i;
  }
  EXPECT_EQ(fresh->FilledCount(), 0);
  const memory::MemoryVariable& model = s.host->temporary("Temporary_Wall3");
  EXPECT_EQ(model.pages(), 1);
  EXPECT_TRUE(model.column_active(1));
  EXPECT_TRUE(model.description().default_value.IsEmpty());
  EXPECT_EQ(model.description().type, memory::ValueType::kAny);
  EXPECT_EQ(s.log->lines().back(), "Temporary(Temporary_Wall3).FilledCount() -> 0");

  // The one still held keeps its values and fails as a removed variable does.
  EXPECT_EQ(s.host->temporary_variables().variables().size(), 1u);
  EXPECT_THROW(held->ItemValue(1, ""), Error);
  EXPECT_EQ(std::dynamic_pointer_cast<memory::MemoryVariable>(std::shared_ptr<host::Variable>(held))
                ->item(1),
            Variant(9));
}

// A name is the object's own text, handed out without a copy: the same text in the same place
// at every read, as long as the object lives. Each read is still a traced call, and one of a
// removed temporary still fails.
TEST(Names, AreTheObjectsOwnTextAndEveryReadIsTraced) {
  memory::StandIn s = test::CaseBuilder().Scalar("Exch_NumStreams", 2).Recording().Build();
  auto scalar = s.host->Scalars()->Item("EXCH_NUMSTREAMS");
  auto temps = s.host->TemporaryVariables();
  auto column = temps->Add(s.host, "", 4, "Temporary_Wall10", "", 3, "", 0, 0);
  s.log->ClearLines();

  const std::string& scalar_name = scalar->Name();
  const std::string& column_name = column->Name();
  EXPECT_EQ(&scalar->Name(), &scalar_name);
  EXPECT_EQ(&column->Name(), &column_name);
  column->SetValuesPureSI(1, 2.0);
  EXPECT_EQ(scalar_name, "Exch_NumStreams");
  EXPECT_EQ(column_name, "Temporary_Wall10");
  EXPECT_EQ(s.log->lines().front(), "Scalar(Exch_NumStreams).Name() -> \"Exch_NumStreams\"");
  EXPECT_EQ(s.log->lines()[1], "Temporary(Temporary_Wall10).Name() -> \"Temporary_Wall10\"");
  EXPECT_EQ(s.log->lines().size(), 5u);

  temps->Remove("Temporary_Wall10");
  try {
    (void)column->Name();
    FAIL() << "no failure";
  } catch (const Error& e) {
    EXPECT_EQ(e.code(), ErrorCode::kHostFailure);
  }
}

TEST(PageStatuses, KeepOneFlagPerPageTabAndIndexRegardlessOfLetterCase) {
  memory::StandIn s = test::CaseBuilder().Build();
  struct Case {
    const char* page;
    const char* tab;
    int32_t index;
    bool flag;
  };
  // Names that run into each other when joined, and one page under two letter cases.
  const Case cases[] = {{"frmAplComp1", "tabAplComp", 3, true},
                        {"frmAplComp1", "tabAplComp", 4, false},
                        {"frmAplComp1tab", "AplComp", 3, false},
                        {"frmAplComp", "1tabAplComp", 3, false},
                        {"frmPlaDiagram", "", -1, true}};
  for (const Case& c : cases) s.host->SetPageStatus(c.page, c.tab, c.index, c.flag);
  s.host->SetPageStatus("FRMAPLCOMP1", "TABAPLCOMP", 4, true);  // the same tab as the second
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const bool expected = i == 1 ? true : c.flag;
    EXPECT_EQ(s.host->GetPageStatus(memory::FoldCase(c.page), c.tab, c.index), expected) << i;
    EXPECT_EQ(*s.host->page_status(c.page, memory::FoldCase(c.tab), c.index), Variant(expected))
        << i;
    EXPECT_EQ(s.host->page_hidden(c.page, c.tab, c.index), std::nullopt) << i;
  }
  EXPECT_EQ(s.host->page_status("frmAplComp1", "tabAplComp", 5), std::nullopt);
  auto nav = s.host->FormNavigator();
  nav->SetTabStatus("frmAplComp2", "tabAplComp", 0, true);
  nav->SetTabStatus("FRMAPLCOMP2", "TabAplComp", 0, false);
  EXPECT_EQ(s.host->navigator().tab_status("frmaplcomp2", "tabaplcomp", 0), false);
}

}  // namespace
}  // namespace platefin
