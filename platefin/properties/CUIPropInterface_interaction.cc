// Parameters between the components of a stream (Kelm databank): whether the interaction, NRTL
// and UNIQUAC tabs are complete, and the set-up of their grids.
#include <algorithm>
#include <vector>

#include "platefin/host/errors.h"
#include "platefin/properties/CUIPropInterface.h"

namespace platefin::properties {
namespace {

constexpr int32_t kInteractionTab = 2;
constexpr int32_t kNrtlTab = 3;
constexpr int32_t kUniquacTab = 4;

// Components of type 1 need no parameters. An empty or non-numeric type is another type.
bool NeedsParameters(host::Variable& types, int32_t row) {
  return !types.ElementValue(row, 0, Variant("")).NumericEquals(1);
}

host::HostApp& RequireHost(const std::shared_ptr<host::HostApp>& m_app, std::string_view op) {
  if (!m_app) {
    throw Error(ErrorCode::kInvalidArgument, std::string(op) + " needs a host application object");
  }
  return *m_app;
}

host::Variable& RequireNames(const std::shared_ptr<host::Variable>& m_str_buff,
                             std::string_view op) {
  if (!m_str_buff) {
    throw Error(ErrorCode::kInvalidArgument, std::string(op) + " needs the row-heading variable");
  }
  return *m_str_buff;
}

// When the stream is the last column of `parameters`, that column is trimmed or extended to
// `rows` elements (counted flat). The count is worked out in 16 bits, as hosts store it.
void FitLastColumn(host::Variable& parameters, const std::string& name, int16_t rows,
                   int16_t stream) {
  if (parameters.ColumnCount() != stream) return;
  const int16_t row_count = detail::Checked16(parameters.RowCount(), "the row count of " + name);
  const int16_t earlier = detail::Checked16(int64_t{row_count} * (stream - 1),
                                            "the elements before stream " + std::to_string(stream));
  const int16_t count = detail::Checked16(int64_t{rows} + earlier, "the element count of " + name);
  parameters.SetElementCount(count, "");
}

}  // namespace

host::Variable& CUIPropInterface::Symbols() const {
  if (!symbol_variable_) {
    throw Error(ErrorCode::kInvalidState,
                "the stream's component symbols are not known yet; the databank choice is "
                "applied first");
  }
  return *symbol_variable_;
}

host::Variable& CUIPropInterface::ComponentTypes() const {
  if (!component_type_variable_) {
    throw Error(ErrorCode::kInvalidState,
                "the stream's component types are not known yet; the databank choice is "
                "applied first");
  }
  return *component_type_variable_;
}

void CUIPropInterface::CheckPairs(host::HostApp& host, const std::string& prefix, int32_t tab,
                                  int16_t stream, const std::string& hx_form,
                                  const std::string& hx_tab) {
  host::Variable& symbols = Symbols();
  const int32_t count = symbols.FilledRows(stream);
  // Whether a component needs parameters, read from the host the first time a pair asks: each
  // type is read once however many pairs the component is in (-1: not read yet).
  std::vector<signed char> needs(static_cast<size_t>(std::max(count, 0)) + 1, -1);
  auto needs_parameters = [&](int32_t i) {
    signed char& known = needs[static_cast<size_t>(i)];
    if (known < 0) known = NeedsParameters(ComponentTypes(), i) ? 1 : 0;
    return known == 1;
  };
  for (int32_t k = 1; k <= count; ++k) {
    auto parameters = detail::RequireInput(host, prefix + detail::ComponentNumber(k));
    parameters->SetColumn(stream);
    // What depends on component k alone is read once for its whole column: a component that
    // needs no parameters, or has no symbol, demands no pair of its column. So a stream whose
    // components need none is checked in time linear in its components.
    if (count < 2 || !needs_parameters(k) || symbols.ElementText(k, 0).empty()) continue;
    for (int32_t i = 1; i <= count; ++i) {
      if (i != k && needs_parameters(i) && parameters->ElementText(i, 0).empty()) {
        StatusNavigator().SetTabStatus(hx_form, hx_tab, tab, false);
        return;
      }
    }
  }
  StatusNavigator().SetTabStatus(hx_form, hx_tab, tab, true);
}

void CUIPropInterface::CheckInteraction(const std::shared_ptr<host::HostApp>& m_app, int16_t stream,
                                        const std::string& hx_form, const std::string& hx_tab) {
  host::HostApp& host = RequireHost(m_app, "CheckInteraction");
  // Only the Kelm databank takes interaction parameters from the user.
  if (DatabankChoice(host, stream) != 1) return;
  CheckPairs(host, "EqInter", kInteractionTab, stream, hx_form, hx_tab);
}

void CUIPropInterface::CheckNRTL(const std::shared_ptr<host::HostApp>& m_app, int16_t stream,
                                 const std::string& hx_form, const std::string& hx_tab) {
  CheckPairs(RequireHost(m_app, "CheckNRTL"), "EqNRTL", kNrtlTab, stream, hx_form, hx_tab);
}

void CUIPropInterface::CheckUniquac(const std::shared_ptr<host::HostApp>& m_app, int16_t stream,
                                    const std::string& hx_form, const std::string& hx_tab) {
  host::HostApp& host = RequireHost(m_app, "CheckUniquac");
  host::Variable& symbols = Symbols();
  // Rows past the symbol variable's rows belong to no component and demand nothing.
  const int32_t components = symbols.RowCount();
  for (const char* name : {"EqSurPar", "EqVolPar"}) {
    auto parameters = detail::RequireInput(host, name);
    // Each stream's parameters are its own column: reading the elements counted flat would
    // judge every stream on the first stream's values. A variable without this stream's
    // column holds none of its parameters.
    const bool has_column = parameters->ColumnCount() >= stream;
    if (has_column) parameters->SetColumn(stream);
    const int32_t rows = parameters->RowCount();
    for (int32_t i = 1; i <= rows && i <= components; ++i) {
      const bool missing = !symbols.ElementText(i, 0).empty() &&
                           NeedsParameters(ComponentTypes(), i) &&
                           (!has_column || parameters->ElementText(i, 0).empty());
      if (missing) {
        StatusNavigator().SetTabStatus(hx_form, hx_tab, kUniquacTab, false);
        return;
      }
    }
  }
  StatusNavigator().SetTabStatus(hx_form, hx_tab, kUniquacTab, true);
}

void CUIPropInterface::SetPairGrid(host::HostApp& host, const std::string& prefix,
                                   const std::string& tag,
                                   const std::shared_ptr<host::Variable>& m_str_buff,
                                   controls::Grid& hx_grid, int16_t stream, int16_t refresh) {
  const int32_t count = Symbols().FilledRows(stream);
  std::string binding = "StrBuff";
  const int16_t rows =
      detail::Checked16(RequireNames(m_str_buff, "a parameter grid set-up").ElementCount(),
                        "the element count of StrBuff");
  if (rows == 0) return;  // no row headings yet: the grid stays as it was
  for (int32_t k = 1; k <= count; ++k) {
    const std::string name = prefix + detail::ComponentNumber(k);
    auto parameters = detail::RequireInput(host, name);
    FitLastColumn(*parameters, name, rows, stream);
    binding += "," + name;
  }
  hx_grid.SetTag(tag);
  hx_grid.SetBinding(binding);
  hx_grid.SetElementInArray(stream);
  if (refresh != 0) hx_grid.Refresh();
}

void CUIPropInterface::SetInteraction(const std::shared_ptr<host::HostApp>& m_app,
                                      const std::shared_ptr<host::Variable>& m_str_buff,
                                      controls::Grid& hx_grid, int16_t stream, int16_t refresh) {
  SetPairGrid(RequireHost(m_app, "SetInteraction"), "EqInter", "@Symmetric", m_str_buff, hx_grid,
              stream, refresh);
}

void CUIPropInterface::SetNRTL(const std::shared_ptr<host::HostApp>& m_app,
                               const std::shared_ptr<host::Variable>& m_str_buff,
                               controls::Grid& hx_grid, int16_t stream, int16_t refresh) {
  SetPairGrid(RequireHost(m_app, "SetNRTL"), "EqNRTL", "@Symmetric2", m_str_buff, hx_grid, stream,
              refresh);
}

void CUIPropInterface::SetUniquac(const std::shared_ptr<host::HostApp>& m_app,
                                  const std::shared_ptr<host::Variable>& m_str_buff,
                                  controls::Grid& hx_grid, int16_t stream, int16_t refresh) {
  host::HostApp& host = RequireHost(m_app, "SetUniquac");
  const int16_t rows = detail::Checked16(RequireNames(m_str_buff, "SetUniquac").ElementCount(),
                                         "the element count of StrBuff");
  if (rows == 0) return;
  for (const char* name : {"EqSurPar", "EqVolPar"}) {
    FitLastColumn(*detail::RequireInput(host, name), name, rows, stream);
  }
  // The UNIQUAC grid is not symmetric: it takes no tag.
  hx_grid.SetBinding("StrBuff,EqSurPar,EqVolPar");
  hx_grid.SetElementInArray(stream);
  if (refresh != 0) hx_grid.Refresh();
}

}  // namespace platefin::properties
