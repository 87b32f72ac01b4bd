import type { Store } from "./store";
import type { Toast } from "./state";

export const kToastMs = 4000;

/** One toast line at a time; it goes 4 seconds after the last one shown. */
export function createToaster(store: Store<{ toast: Toast | null }>) {
  let timer: ReturnType<typeof setTimeout> | null = null;
  let serial = 0;
  return {
    show(text: string) {
      if (timer !== null) clearTimeout(timer);
      serial += 1;
      store.update({ toast: { text, serial } });
      timer = setTimeout(() => {
        timer = null;
        store.update({ toast: null });
      }, kToastMs);
    },
    dispose() {
      if (timer !== null) clearTimeout(timer);
      timer = null;
    },
  };
}

export type Toaster = ReturnType<typeof createToaster>;
