import type { HttpAnswer } from "../contract";
import { ApiError, kNotAnswering } from "./apiError";

export type HttpFn = (method: string, path: string, body?: unknown) => Promise<HttpAnswer>;

function thrownText(thrown: unknown): string {
  if (typeof thrown === "string") return thrown;
  if (thrown instanceof Error) return thrown.message;
  return "";
}

/** The single transport of the page API client. */
export async function request(http: HttpFn, method: string, path: string, body?: unknown): Promise<Record<string, unknown>> {
  let answer: HttpAnswer;
  try {
    answer = await http(method, path, body);
  } catch (thrown) {
    throw new ApiError(thrownText(thrown) || kNotAnswering, 0);
  }
  let parsed: Record<string, unknown> = {};
  let notJson = false;
  const text = answer.body ?? "";
  if (text !== "") {
    try {
      const value: unknown = JSON.parse(text);
      parsed = value && typeof value === "object" ? (value as Record<string, unknown>) : {};
    } catch {
      notJson = true;
    }
  }
  const status = answer.status;
  if (status >= 200 && status <= 299 && !notJson) return parsed;
  const message =
    typeof parsed["error"] === "string" && parsed["error"] !== ""
      ? (parsed["error"] as string)
      : status === 0
        ? kNotAnswering
        : `The server returned ${status}.`;
  throw new ApiError(message, status, parsed, notJson);
}
