#pragma once

#include <string>

// Names of host variables and scalars that the component page and the stream property interface
// pass at every open of the page, each built once. The host's collections take a name as a
// std::string: built at each call, a name of more than 15 characters would be allocated and
// freed again every time.
namespace platefin::properties::names {

inline const std::string kDBToBeUsed = "DBToBeUsed";
inline const std::string kApplicationType = "ApplicationType";
inline const std::string kApplType = "ApplType";
inline const std::string kVleCalculationMethod = "VLECalculationMethod";
inline const std::string kVleCalculationType = "VLECalculationType";
inline const std::string kComponentType = "ComponentType";
inline const std::string kCompositionSpecification = "CompositionSpecification";

inline const std::string kKelmDBSymbol = "KelmDBSymbol";
inline const std::string kKelmDBComposition = "KelmDBComposition";
inline const std::string kTolvaDBSymbol = "TolvaDBSymbol";
inline const std::string kTolvaDBName = "TolvaDBName";
inline const std::string kTolvaDBComposition = "TolvaDBComposition";
inline const std::string kCalorixDBSymbols = "CalorixDBSymbols";
inline const std::string kCalorixDBComposition = "CalorixDBComposition";
inline const std::string kCalorixDBHypID = "CalorixDBHypID";

inline const std::string kTolvaFileName = "TolvaFileName";
inline const std::string kTolvaReferenceFilename = "TolvaReferenceFilename";
inline const std::string kTolvaPropertyMethod = "TolvaPropertyMethod";
inline const std::string kPropertyMethodString = "PropertyMethodString";
inline const std::string kFlashOption = "FlashOption";
inline const std::string kPropertyMethod = "PropertyMethod";
inline const std::string kFreeWaterMethod = "FreeWaterMethod";
inline const std::string kSolubility = "Solubility";

inline const std::string kTemperatureRangeOption = "TemperatureRangeOption";
inline const std::string kTemperatureHigh = "TemperatureHigh";
inline const std::string kTemperatureLow = "TemperatureLow";
inline const std::string kNumberOfPointsOnCurve = "NumberOfPointsOnCurve";

inline const std::string kStrBuff = "StrBuff";

}  // namespace platefin::properties::names
