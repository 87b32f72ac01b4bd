// Stands in for the launcher's page until that is built: shows what the core answers.
'use strict';

const bridge = window.__VEXMOOR__;

function show(id, value) {
  const list = document.getElementById(id);
  list.replaceChildren();
  const entries = value && typeof value === 'object' ? Object.entries(value) : [['answer', value]];
  for (const [key, v] of entries) {
    const term = document.createElement('dt');
    term.textContent = key;
    const detail = document.createElement('dd');
    detail.textContent = v === null ? '—' : typeof v === 'object' ? JSON.stringify(v) : String(v);
    list.append(term, detail);
  }
}

function showError(id, sentence) {
  const list = document.getElementById(id);
  const detail = document.createElement('dd');
  detail.className = 'error';
  detail.textContent = String(sentence);
  list.replaceChildren(detail);
}

if (!bridge) {
  for (const id of ['app_info', 'session_get', 'settings_get']) showError(id, 'Open this page in the Vexmoor launcher.');
} else {
  for (const id of ['app_info', 'session_get', 'settings_get'])
    bridge.invoke(id).then((v) => show(id, v), (e) => showError(id, e));
  document.getElementById('minimize').onclick = () => bridge.window.minimize();
  document.getElementById('maximize').onclick = () => bridge.window.toggleMaximize();
  document.getElementById('close').onclick = () => bridge.window.close();
}
