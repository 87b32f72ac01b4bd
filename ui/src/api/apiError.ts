export class ApiError extends Error {
  readonly status: number;
  readonly body: Record<string, unknown>;
  readonly notJson: boolean;

  constructor(message: string, status: number, body: Record<string, unknown> = {}, notJson = false) {
    super(message);
    this.name = "ApiError";
    this.status = status;
    this.body = body;
    this.notJson = notJson;
  }
}

export const kNotAnswering = "The server is not answering.";

/** A missing optional endpoint: the server simply lacks the feature. */
export function isAbsentFeature(error: unknown): boolean {
  if (!(error instanceof ApiError)) return false;
  if (error.status === 404 || error.status === 405) return true;
  return error.status >= 400 && error.status <= 499 && error.notJson;
}

/** Runs an optional call: an absent feature answers the fallback instead. */
export async function optional<T, F>(call: () => Promise<T>, fallback: F): Promise<T | F> {
  try {
    return await call();
  } catch (error) {
    if (isAbsentFeature(error)) return fallback;
    throw error;
  }
}
