// The one upper-case rule and file-kind test for package file names.
#include "platefin/properties/package_file_name.h"

#include <gtest/gtest.h>

#include <string>

namespace platefin::properties {
namespace {

struct NameCase {
  const char* name;
  const char* upper;
  PackageFileKind kind;
};

TEST(PackageFileNameTest, UpperCaseAndKind) {
  const NameCase cases[] = {
      {"", "", PackageFileKind::kNone},
      {"c:\\cases\\residue.tlrbkp", "C:\\CASES\\RESIDUE.TLRBKP", PackageFileKind::kBackup},
      {"Plant.TlRpDf", "PLANT.TLRPDF", PackageFileKind::kPackageProblem},
      {"plant.tlpdf", "PLANT.TLPDF", PackageFileKind::kSimulatorProblem},
      {"plant.tlpdf.bak", "PLANT.TLPDF.BAK", PackageFileKind::kOther},
      // A folder named like a file kind does not make the file one.
      {"d:\\tlpdf\\gas.tlrbkp", "D:\\TLPDF\\GAS.TLRBKP", PackageFileKind::kBackup},
      // Letters beyond ASCII: Latin-1, Latin Extended-A, Greek (final sigma), Cyrillic.
      {"Données.tlrbkp", "DONNÉES.TLRBKP", PackageFileKind::kBackup},
      {"ÿłőž.tlpdf", "ŸŁŐŽ.TLPDF", PackageFileKind::kSimulatorProblem},
      {"αέρας.tlrpdf", "ΑΈΡΑΣ.TLRPDF", PackageFileKind::kPackageProblem},
      {"газ_ёж.tlrbkp", "ГАЗ_ЁЖ.TLRBKP", PackageFileKind::kBackup},
      // Signs, digits, CJK and letters without a single capital stay as they are.
      {"ß_1€_気体.tlpdf", "ß_1€_気体.TLPDF", PackageFileKind::kSimulatorProblem},
      // Bytes that are not UTF-8 are kept; the letters around them still change.
      {"a\xff"
       "b\xc3.tlrbkp",
       "A\xff"
       "B\xc3.TLRBKP",
       PackageFileKind::kBackup},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string upper = UpperCaseFileName(c.name);
    EXPECT_EQ(upper, c.upper);
    EXPECT_EQ(PackageFileKindOf(upper), c.kind);
    // Upper-casing twice changes nothing more, so two places that both upper-case agree.
    EXPECT_EQ(UpperCaseFileName(upper), upper);
  }
}

TEST(PackageFileNameTest, AnyLength) {
  const std::string folder(100000, 'x');
  const std::string upper = UpperCaseFileName(folder + ".tlrbkp");
  EXPECT_EQ(upper, std::string(100000, 'X') + ".TLRBKP");
  EXPECT_EQ(PackageFileKindOf(upper), PackageFileKind::kBackup);
  EXPECT_EQ(PackageFileKindOf("TLPDF"), PackageFileKind::kSimulatorProblem);
  EXPECT_EQ(PackageFileKindOf("LPDF"), PackageFileKind::kOther);
}

}  // namespace
}  // namespace platefin::properties
