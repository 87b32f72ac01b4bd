import "./purchase.css";

// Our own small cards naming each way to pay; no brand artwork.
const kWays: readonly { name: string; mark: string }[] = [
  { name: "iDEAL (Wero)", mark: "iDEAL" },
  { name: "Visa", mark: "VISA" },
  { name: "Mastercard", mark: "MC" },
  { name: "Apple Pay", mark: "aPay" },
  { name: "Google Pay", mark: "GPay" },
  { name: "Bancontact", mark: "BC" },
  { name: "American Express", mark: "AMEX" },
  { name: "EPS", mark: "eps" },
  { name: "BLIK", mark: "BLIK" },
  { name: "Link", mark: "link" },
];

function Padlock() {
  return (
    <svg class="pay-lock" width="10" height="12" viewBox="0 0 10 12" aria-hidden="true">
      <path d="M2 5V3.5a3 3 0 0 1 6 0V5" fill="none" stroke="#c8b89a" stroke-width="1.5" />
      <rect x="0.5" y="5" width="9" height="6.5" fill="#c8b89a" />
      <rect x="4.25" y="7" width="1.5" height="2.5" fill="#2b2419" />
    </svg>
  );
}

export function PaymentBadges({ note }: { note: string }) {
  return (
    <div class="pay-badges">
      <ul class="pay-list" aria-label="Ways to pay">
        {kWays.map((w) => (
          <li key={w.name} class="pay-card" title={w.name} aria-label={w.name}>
            <span aria-hidden="true">{w.mark}</span>
          </li>
        ))}
      </ul>
      <p class="pay-note muted">
        <Padlock /> {note}
      </p>
    </div>
  );
}
