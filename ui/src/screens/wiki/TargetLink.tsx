import type { ComponentChildren, JSX } from "preact";
import { followTarget, isWikiSlug, type Target } from "../../shell/routes";
import { usePage } from "../../shell/usePage";

/** A link to where a block's target leads, marked like links in wiki text: "↗" for a web address, " ›" for another part of the launcher. */
export function TargetLink({ target, children, class: className = "", marked = true }: { target: Target | null; children: ComponentChildren; class?: string; marked?: boolean }) {
  const page = usePage();
  const follow = target ? followTarget(target) : null;
  const web = follow !== null && "open" in follow;
  const wiki = target?.type === "page" && isWikiSlug(target.value);
  const href = follow === null ? undefined : "open" in follow ? follow.open : `#${follow.route}`;
  const click = (e: JSX.TargetedMouseEvent<HTMLAnchorElement>) => {
    e.preventDefault();
    if (target) page.follow(target);
  };
  return (
    <a class={`wk-link ${className}`.trim()} href={href} title={target?.type === "url" ? target.value : undefined} onClick={click}>
      {children}
      {!marked ? null : web ? "↗" : follow !== null && !wiki ? " ›" : null}
    </a>
  );
}
