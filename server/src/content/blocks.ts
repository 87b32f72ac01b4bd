// Helpers to write content pages: rows of columns of blocks, as the page reads them.
export type BlockDef = Record<string, unknown> & { id: string; type: string };

export interface RowDef {
  id: string;
  widths: number[];
  columns: { blocks: BlockDef[] }[];
}

export interface PageDef {
  slug: string;
  title: string;
  content: { schema: 1; rows: RowDef[] };
}

/** A row of columns, each given as its list of blocks, with their width shares. */
export function row(id: string, widths: number[], ...columns: BlockDef[][]): RowDef {
  return { id, widths, columns: columns.map((blocks) => ({ blocks })) };
}

export function page(slug: string, title: string, rows: RowDef[]): PageDef {
  return { slug, title, content: { schema: 1, rows } };
}

export const panel = (id: string, title: string, blocks: BlockDef[]): BlockDef => ({ id, type: 'panel', title, blocks });
export const text = (id: string, body: string, extra: Record<string, unknown> = {}): BlockDef => ({ id, type: 'text', text: body, ...extra });
export const heading = (id: string, body: string, extra: Record<string, unknown> = {}): BlockDef => ({ id, type: 'heading', text: body, ...extra });
export const button = (id: string, label: string, target: { type: string; value: string }, extra: Record<string, unknown> = {}): BlockDef => ({
  id,
  type: 'button',
  label,
  target,
  ...extra,
});
