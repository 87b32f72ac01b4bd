/**
 * The page's one state store: a single update that merges fields, and one
 * notification per turn however many updates ran in it. An update that changes no field
 * tells no one: a poll that brings the same answer redraws nothing.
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
      const changes = Object.keys(fields).some((key) => !Object.is(state[key as keyof S], fields[key as keyof S]));
      if (!changes) return;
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

/** `fresh`, or `old` when it holds the same data, so that an unchanged answer changes nothing. */
export function sameOr<T>(old: T, fresh: T): T {
  return old === fresh || JSON.stringify(old) === JSON.stringify(fresh) ? old : fresh;
}
