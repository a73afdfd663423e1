#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_stream_pages (fuzz/corpus/stream_pages/): one file per
sequence below, in the byte encoding fuzz_stream_pages.cc reads. Run it again after changing
that encoding: python3 fuzz/stream_pages_seeds.py"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "corpus", "stream_pages")

COMP, PHYSPROP, APPLOPT = 0, 1, 2
KELM, TOLVA, CALORIX = 0, 1, 2
OK, CANCEL = 0, 1
FILES = ["", "residue_gas.tlrbkp", "gas_plant.tlpdf", "missing.tlrpdf", "RESIDUE_GAS.TLRBKP",
         "other.txt"]


def step(op, slot=0, *args):
    return bytes([op, slot, *args])


def load(kind, stream=0, slot=0):
    return step(0, slot, kind, stream)


def close(slot=0):
    return step(1, slot)


def resize(w, h, slot=0):
    return step(2, slot) + struct.pack("<hh", w // 2, h // 2)


def xymove(left, top, slot=0):
    which = (1 if left is not None else 0) | (2 if top is not None else 0)
    return step(3, slot, which) + struct.pack("<hh", left or 0, top or 0)


def comp(case, *args, slot=0):
    return step(4, slot, case, *args)


def choose_databank(v, slot=0):
    return comp(0, v, slot=slot)


def row_selected(grid, row, slot=0):
    return comp(2, grid, row + 3, slot=slot)


def edit_row(grid, row, column=0, empties=False, slot=0):
    return comp(3, grid, row - 1, 0 if empties else 1, column, slot=slot)


def search(slot=0):
    return comp(4, slot=slot)


def delete(slot=0):
    return comp(5, slot=slot)


def insert(slot=0):
    return comp(6, slot=slot)


def tab(n, slot=0):
    return comp(7, n + 1, slot=slot)


def option(n, slot=0):
    return comp(8, n - 1, slot=slot)


def import_file(slot=0):
    return comp(9, 0, slot=slot)


def reference_file(slot=0):
    return comp(9, 1, slot=slot)


def browser(slot=0):
    return comp(10, slot=slot)


def file_name(f, slot=0):
    return comp(11, f, slot=slot)


def method_combo(which, value, slot=0):
    # which: cbPropMethod, cbFreeWaterMethod, cbSolubility, cbFlashOption, QELComboBox2,
    # achkAdvanced
    return comp(12, which, value, slot=slot)


def model_phase(k, slot=0):
    return comp(13, k, slot=slot)


def package_changed(slot=0):
    return comp(14, 0, 0, slot=slot)


def model_changed(slot=0):
    return comp(14, 1, 0, slot=slot)


def model_busy(flag, slot=0):
    return comp(14, 1, 2, 1 if flag else 0, slot=slot)


def parameter_cell(grid, slot=0):
    return comp(15, grid, slot=slot)


def physprop(case, *args, slot=0):
    return step(4, slot, case, *args)


def applopt_count(index, count, slot=0):
    counts = [1, 2, 3, 4, 5, 0, 21, 20, -1]
    return step(4, slot, 1, index, counts.index(count))


def applopt_combo(index, value, slot=0):
    return step(4, slot, 0, index, value)


def grid_row_operation(grid, insert_row, slot=0):
    return step(7, slot, grid, 1 if insert_row else 0)


def edit(stream, case, *args):
    return step(8, 0, stream - 1, case, *args)


def answer(case, *args):
    return step(9, 0, case, *args)


def fail_call(after):
    return step(11, 0, after)


def empty_object(after):
    return step(12, 0, after)


def cccheck():
    return step(13, 0)


def final_cccheck():
    return step(14, 0)


def page_cccheck(slot=0):
    return step(15, slot)


SEEDS = {
    # The Kelm list of stream 1: select, delete, insert, search, edit a row.
    "kelm_delete_insert": load(COMP, 1) + row_selected(KELM, 2) + delete() + insert()
    + row_selected(KELM, 5) + delete() + answer(4, 2, 1) + search() + edit_row(KELM, 3)
    + edit_row(KELM, 1, 1, empties=True) + close(),
    # The databank choice of stream 1: refused (a simulator databank; 7 is no choice at all),
    # cancelled at the warning, confirmed, then back; with the tabs visited in between.
    "databank_choices": load(COMP, 1) + choose_databank(6) + choose_databank(7) + answer(CANCEL)
    + choose_databank(2) + tab(1) + answer(OK) + choose_databank(4) + tab(2) + choose_databank(1)
    + tab(3) + tab(4) + close(),
    # The Tolva stream 2: the package options, an import answered Cancel, an import of a
    # backup file, a reference cancelled at its dialog, the browser, a package search (one
    # component listed already) and a delete.
    "tolva_package": load(COMP, 2) + tab(5) + answer(CANCEL) + import_file() + answer(OK)
    + import_file() + answer(OK) + answer(2, 1) + import_file() + option(3) + answer(OK)
    + reference_file() + option(1) + browser() + tab(1) + answer(5, 1, 2, 1) + tab(0) + search()
    + row_selected(TOLVA, 1) + delete() + file_name(2) + method_combo(0, 2) + close(),
    # The Calorix stream 3: the method tab, advanced mode, phase models, package changes with
    # the model busy and not, the interaction tab, a search and a delete.
    "calorix_methods": load(COMP, 3) + tab(1) + method_combo(5, 1) + model_phase(0)
    + model_phase(1) + model_busy(True) + package_changed() + model_busy(False)
    + package_changed() + model_changed() + tab(2) + parameter_cell(0) + tab(0) + search()
    + row_selected(CALORIX, 3) + delete() + close(),
    # The property page of every stream: tabs, curves generated, sets and statuses; its check.
    "physprop_pages": load(PHYSPROP, 1) + load(PHYSPROP, 2, slot=1) + load(PHYSPROP, 3, slot=2)
    + physprop(0, 1) + physprop(1) + physprop(2, 2, slot=1) + physprop(3, 0, slot=2)
    + physprop(0, 2, slot=1) + page_cccheck(slot=2) + close(slot=1),
    # The options page: the stream count entered unchanged, reduced and answered Cancel,
    # reduced and confirmed, raised, outside 1 to 20; the calculation mode.
    "applopt_counts": load(APPLOPT) + applopt_count(0, 3) + answer(CANCEL) + applopt_count(0, 2)
    + answer(OK) + applopt_count(0, 2) + applopt_count(0, 4) + applopt_count(0, 21)
    + applopt_count(0, 0) + applopt_count(1, 3) + applopt_combo(0, 4) + applopt_combo(1, 1)
    + close(),
    # A raise of the stream count that fails in the page checks, after the host took the new
    # count; the same count entered again finishes it (so it is no "nothing changes" step).
    "applopt_count_retry": load(APPLOPT) + fail_call(40) + applopt_count(0, 5)
    + applopt_count(0, 5) + close(),
    # The checks: CCCheck with fewer streams in the case (no page check), the final check,
    # CCCheck back to three streams (the page checks of every stream), the final check in
    # start-up mode 4 (which does nothing), and a page the case has no stream for.
    "checks": edit(1, 5, 1) + cccheck() + final_cccheck() + edit(1, 5, 2) + cccheck()
    + edit(1, 8, 2) + final_cccheck() + load(COMP, 4) + cccheck(),
    # Resize and move of open pages with calls failing and objects missing on the way.
    "protocol_faults": load(COMP, 1) + load(PHYSPROP, 2, slot=1) + fail_call(3)
    + resize(12000, 9000) + empty_object(2) + resize(4000, 4000, slot=1) + fail_call(0)
    + xymove(240, None) + xymove(None, 480, slot=1) + fail_call(1) + close() + close(slot=1),
    # Host edits under open pages: the databank choice, component rows, the package file, the
    # thermo object, a variable removed; then the pages react.
    "host_edits": load(COMP, 1) + load(COMP, 3, slot=1) + edit(1, 0, 3) + tab(1) + edit(1, 1, 0, 2, 1)
    + row_selected(KELM, 2) + delete() + edit(3, 7, 0) + tab(1, slot=1) + edit(2, 3, 2)
    + edit(2, 4, 1) + edit(1, 9, 0) + tab(2) + search(slot=1) + close() + close(slot=1),
    # A row selection of 0 or less, which changes nothing, with a call failing.
    "row_selection_nothing": load(COMP, 1) + fail_call(0) + row_selected(KELM, 0)
    + row_selected(TOLVA, -2) + row_selected(CALORIX, 1),
    # A row delete on the Kelm grid whose call deleting the composition fails after the symbol
    # went: the grid puts the symbol back (it used to leave the two columns a row apart).
    "kelm_delete_call_fails": load(COMP, 1) + row_selected(KELM, 2) + fail_call(41) + delete(),
    # The same with the host handing out nothing for the composition: nothing is deleted (it
    # used to be skipped silently).
    "kelm_delete_object_missing": load(COMP, 1) + row_selected(KELM, 2) + empty_object(9)
    + delete(),
    # The grid's own delete and insert failing part-way, on the Kelm and Calorix grids.
    "grid_row_operations_fail": load(COMP, 1) + row_selected(KELM, 2) + fail_call(35)
    + grid_row_operation(KELM, False) + fail_call(50) + grid_row_operation(KELM, True)
    + load(COMP, 3, slot=1) + row_selected(CALORIX, 1, slot=1) + fail_call(38)
    + grid_row_operation(CALORIX, False, slot=1),
}

def main():
    os.makedirs(OUT, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
