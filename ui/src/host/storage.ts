// Storage that may be missing or refuse writes (private mode, full quota)
// reads as empty and drops writes without a message.

export interface KeyStore {
  get(key: string): string | null;
  set(key: string, value: string): void;
  remove(key: string): void;
}

export function safeStore(pick: () => Storage | null | undefined): KeyStore {
  const store = (): Storage | null => {
    try {
      return pick() ?? null;
    } catch {
      return null;
    }
  };
  return {
    get(key) {
      try {
        return store()?.getItem(key) ?? null;
      } catch {
        return null;
      }
    },
    set(key, value) {
      try {
        store()?.setItem(key, value);
      } catch {
        /* dropped on purpose */
      }
    },
    remove(key) {
      try {
        store()?.removeItem(key);
      } catch {
        /* dropped on purpose */
      }
    },
  };
}

export function localStore(): KeyStore {
  return safeStore(() => globalThis.localStorage);
}

export function sessionStore(): KeyStore {
  return safeStore(() => globalThis.sessionStorage);
}

/** Parses stored JSON; anything unreadable is null. */
export function readJson(store: KeyStore, key: string): unknown {
  const text = store.get(key);
  if (text === null) return null;
  try {
    return JSON.parse(text);
  } catch {
    return null;
  }
}
