import { usePage } from "../../shell/usePage";

/** The title of a money screen (token packs, bonds): the way back to the store, then the title. */
export function StoreBackTitle({ title }: { title: string }) {
  const page = usePage();
  return (
    <span class="tokens-title">
      <button class="stone btn tokens-back" onClick={() => page.go("/store")}>
        {"< Store"}
      </button>
      {title}
    </span>
  );
}
