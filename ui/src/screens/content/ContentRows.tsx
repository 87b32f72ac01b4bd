import { BlockList } from "./BlockView";
import { columnStyle, readRows } from "./rows";
import "./content.css";

/** A content page's rows of up to three columns; the wiki draws its pages with the same blocks. */
export function ContentRows({ rows }: { rows: readonly unknown[] }) {
  return (
    <div class="content-rows">
      {readRows([...rows]).map((row) => (
        <div key={row.id} class="content-row">
          {row.columns.map((column, i) => (
            <div key={i} class="content-col" style={columnStyle(column.share)}>
              <BlockList blocks={column.blocks} />
            </div>
          ))}
        </div>
      ))}
    </div>
  );
}
