// A content page's rows: at most three columns side by side, each with its
// share of the width; a column is never narrower than its share times 240 px,
// so narrow windows put columns under each other.
import { asRecord, numberField } from "./fields";

export const kMaxColumns = 3;
export const kColumnUnitPx = 240;

export interface Column {
  share: number;
  blocks: unknown[];
}

export interface Row {
  id: string;
  columns: Column[];
}

export function readRow(raw: unknown, index: number): Row | null {
  const r = asRecord(raw);
  if (!r) return null;
  const widths = Array.isArray(r["widths"]) ? r["widths"] : [];
  const columns = (Array.isArray(r["columns"]) ? r["columns"] : []).slice(0, kMaxColumns).map((c, i) => {
    const blocks = asRecord(c)?.["blocks"];
    return { share: numberField(widths[i], 1, 3, 1), blocks: Array.isArray(blocks) ? blocks : [] };
  });
  const id = r["id"];
  return { id: typeof id === "string" || typeof id === "number" ? String(id) : `row-${index}`, columns };
}

export function readRows(rows: unknown[]): Row[] {
  return rows.map(readRow).filter((r): r is Row => r !== null);
}

/** The flex settings of a column: its share of the row, and the narrowest it may get. */
export function columnStyle(share: number): { flex: string; minWidth: string } {
  return { flex: `${share} 1 0px`, minWidth: `min(${share * kColumnUnitPx}px, 100%)` };
}
