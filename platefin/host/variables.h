#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platefin/host/host_object.h"
#include "platefin/host/value.h"

namespace platefin::host {

// A host variable: up to three 1-based indexes (row, column = stream, page = stream). Column 0
// in an element call means the column selected with SetColumn; element calls use the page
// selected with SetPage. "Item" members address the elements counted flat (column-major).
// Every member may fail with platefin::Error (kHostFailure from the host, kIndexOutOfRange for
// an element outside the variable).
class Variable : public HostObject {
 public:
  // The variable's name, held by the variable: valid as long as the variable lives.
  virtual const std::string& Name() = 0;

  virtual bool Active() = 0;
  virtual void SetActive(bool active) = 0;
  // Switches one column (stream) in or out of the input.
  virtual void ActiveInColumn(int16_t column, bool active) = 0;

  virtual int16_t Column() = 0;
  virtual void SetColumn(int16_t column) = 0;
  virtual int16_t Page() = 0;
  virtual void SetPage(int16_t page) = 0;

  virtual int32_t RowCount() = 0;
  virtual int32_t ColumnCount() = 0;
  virtual int32_t ElementCount() = 0;
  // Grows or shrinks the variable to `count` elements; new elements hold `default_text`.
  virtual void SetElementCount(int32_t count, const std::string& default_text) = 0;
  // Rows of `column` up to and including the last non-empty one (selected page).
  virtual int32_t FilledRows(int16_t column) = 0;
  // Elements, counted flat, up to and including the last non-empty one.
  virtual int16_t FilledCount() = 0;

  virtual Variant ElementValue(int32_t row, int32_t column, const Variant& default_value) = 0;
  virtual std::string ElementText(int32_t row, int32_t column) = 0;
  virtual void SetElementText(int32_t row, int32_t column, const std::string& text) = 0;
  virtual void SetElementValue(int32_t row, int32_t column, const Variant& default_value,
                               const Variant& value) = 0;
  virtual void SetElementString(int32_t row, int32_t column, const std::string& text) = 0;
  // Input status of an element: 1 when the value was entered by the user, 0 otherwise.
  virtual int32_t ElementStatus(int32_t row, int32_t column) = 0;
  virtual void SetElementStatus(int32_t row, int32_t column, int32_t status) = 0;

  virtual Variant ItemValue(int32_t index, const Variant& default_value) = 0;
  virtual std::string ItemText(int32_t index) = 0;
  virtual void SetItemText(int32_t index, const std::string& text) = 0;
  virtual void SetItemValue(int32_t index, const Variant& default_value, const Variant& value) = 0;
  // For list-valued variables: the text of the entry whose value the element holds.
  virtual std::string ItemListText(int32_t index) = 0;
  virtual void SetItemListText(int32_t index, const std::string& text) = 0;
  virtual bool IsItemInput(int32_t index) = 0;
  virtual void SetItemInputStatus(int32_t index, int32_t status) = 0;
  virtual void ResetItem(int32_t index) = 0;
  virtual void ReloadChoices(int32_t index) = 0;

  virtual void Clear(int32_t flag) = 0;
  virtual void ClearPage(int16_t page, int32_t flag) = 0;
  virtual void ClearColumn(int16_t column) = 0;
  virtual void PutItem(const std::string& text, int32_t index) = 0;
  virtual void DeleteRow(int32_t row) = 0;

  // Description, passed on unchanged when the module creates a variable like this one.
  virtual Variant Quantity() = 0;
  virtual Variant DataType() = 0;
  virtual Variant UnitSet() = 0;
  // What a bound control shows beside the value.
  virtual std::string Caption() = 0;
  virtual std::string Unit() = 0;

  // Values in SI units: element (n, i) read, element i written.
  virtual Variant ElementValueSI(int32_t n, int32_t i) = 0;
  virtual void SetValuesPureSI(int32_t i, const Variant& value) = 0;
};

// A host scalar. `Value` takes an index that the module always passes as "".
class Scalar : public HostObject {
 public:
  // The scalar's name, held by the scalar: valid as long as the scalar lives.
  virtual const std::string& Name() = 0;
  virtual Variant Value(const Variant& index) = 0;
  virtual void SetValue(const Variant& index, const Variant& value) = 0;
  virtual std::string Text() = 0;
  virtual void SetText(const std::string& text) = 0;
  virtual void SetActive(bool active) = 0;
  // The value as text; the module reads non-numeric text as 0.
  virtual std::string ValueText() = 0;
  virtual std::string ListText() = 0;
  virtual void SetListText(const std::string& text) = 0;
  virtual bool IsInput() = 0;
  virtual void SetInputStatus(int32_t status) = 0;
  virtual void SetDefaultText(const std::string& text) = 0;
  virtual void SetNodeIndex(const Variant& index) = 0;
  virtual void SetNodeFlag(int32_t flag) = 0;
  virtual void ReloadChoices() = 0;
  virtual std::string Caption() = 0;
  virtual std::string Unit() = 0;
};

// InputVariables, ResultVariables, GlobalVariables. Names match regardless of letter case.
class VariableCollection : public HostObject {
 public:
  // The named variable, or nullptr when the host has none of that name (not an error).
  virtual Ref<Variable> Item(const std::string& name) = 0;
};

class HostApp;

// TemporaryVariables: the variables a result page creates for itself and removes at close.
class TemporaryVariableCollection : public VariableCollection {
 public:
  // Creates the variable and returns it. What happens when one of that name exists already
  // is the host's rule (docs/host-integration.md).
  virtual Ref<Variable> Add(const std::shared_ptr<HostApp>& host, const std::string& description,
                            int32_t size, const std::string& name, const Variant& quantity,
                            const Variant& data_type, const Variant& unit_set, const Variant& arg8,
                            const Variant& arg9) = 0;
  virtual void Remove(const std::string& name) = 0;
};

// Scalars, ResultScalars.
class ScalarCollection : public HostObject {
 public:
  // The named scalar, or nullptr when the host has none of that name (not an error).
  virtual Ref<Scalar> Item(const std::string& name) = 0;
};

}  // namespace platefin::host
