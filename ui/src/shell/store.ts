/**
 * The page's one state store: a single update that merges fields, and one
 * notification per turn however many updates ran in it.
 */
export interface Store<S> {
  get(): S;
  update(fields: Partial<S>): void;
  subscribe(listener: (state: S) => void): () => void;
}

export function createStore<S extends object>(initial: S, schedule: (run: () => void) => void = queueMicrotask): Store<S> {
  let state = initial;
  let pending = false;
  const listeners = new Set<(state: S) => void>();

  const flush = () => {
    pending = false;
    for (const listener of [...listeners]) listener(state);
  };

  return {
    get: () => state,
    update(fields) {
      state = { ...state, ...fields };
      if (!pending) {
        pending = true;
        schedule(flush);
      }
    },
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
}
