// The web view's script: places the controls, sends what the user does to the server as
// actions, and offers the browser window's size to the page as a host window would.
'use strict';

(function () {
  const TWIPS_PER_PIXEL = 15;
  const tokenMeta = document.querySelector('meta[name="platefin-token"]');
  const token = tokenMeta ? tokenMeta.content : '';
  const page = document.body.dataset.page;
  const view = document.getElementById('view');
  const side = document.getElementById('side');
  let pending = 0;

  // The server's policy allows no inline style: the places come as data attributes.
  function place(root) {
    root.querySelectorAll('[data-x]').forEach((el) => {
      el.style.left = el.dataset.x + 'px';
      el.style.top = el.dataset.y + 'px';
      el.style.width = el.dataset.w + 'px';
      el.style.height = el.dataset.h + 'px';
    });
    root.querySelectorAll('.surface').forEach((el) => {
      el.style.width = el.dataset.w + 'px';
      el.style.height = el.dataset.h + 'px';
    });
  }

  function showError(text) {
    let box = document.getElementById('error');
    if (!box) {
      box = document.createElement('p');
      box.id = 'error';
      document.body.insertBefore(box, document.body.firstChild);
    }
    box.textContent = text;
  }

  async function act(body) {
    body.token = token;
    body.page = page;
    pending += 1;
    document.body.dataset.busy = 'true';
    try {
      const response = await fetch('/action', {
        method: 'POST',
        headers: {'Content-Type': 'application/json'},
        credentials: 'same-origin',
        body: JSON.stringify(body),
      });
      const type = response.headers.get('Content-Type') || '';
      if (!response.ok || !type.startsWith('application/json')) {
        const text = await response.text();
        const doc = new DOMParser().parseFromString(text, 'text/html');
        showError('The server refused the action (' + response.status + '): ' +
                  (doc.body ? doc.body.textContent.trim() : ''));
        return;
      }
      const answer = await response.json();
      view.innerHTML = answer.html;
      side.innerHTML = answer.side;
      place(view);
      // An entry the case refused stays in its field, marked: the user corrects it there.
      if (answer.refusal) {
        const refused = view.querySelector('[aria-invalid="true"]');
        if (refused) {
          refused.focus();
          if (refused.select) refused.select();
        }
      }
      const error = document.getElementById('error');
      if (error) error.remove();
    } catch (e) {
      showError('The server did not answer: ' + e);
    } finally {
      pending -= 1;
      if (pending === 0) delete document.body.dataset.busy;
      document.body.dataset.actions = String(Number(document.body.dataset.actions || 0) + 1);
    }
  }

  function user(el, action, value) {
    const body = {do: 'user', control: el.dataset.control, action: action};
    if (value !== undefined) body.value = value;
    return act(body);
  }

  document.addEventListener('click', (event) => {
    const el = event.target.closest('[data-act], [data-side]');
    if (!el || el.disabled) return;
    if (el.dataset.side === 'msgbox') {
      act({do: 'answer', msgbox: [document.getElementById('answer-msgbox').value]});
    } else if (el.dataset.side === 'file') {
      const input = document.getElementById('answer-file');
      act({do: 'answer', file: [input.value]});
    } else if (el.dataset.side === 'reopen') {
      // A page opened again starts at its own size, until the window offers it one.
      act({do: 'reopen'}).then(() => {
        delete document.body.dataset.offered;
        offerSize();
      });
    } else if (el.dataset.act === 'clickTab') {
      user(el, 'clickTab', Number(el.dataset.value));
    } else if (el.dataset.act === 'click') {
      user(el, 'click');
    } else if (el.dataset.act === 'toggle') {
      user(el, 'toggle', el.checked ? 1 : 0);
    }
  });

  document.addEventListener('change', (event) => {
    const el = event.target;
    if (!el.dataset || !el.dataset.act) return;
    if (el.dataset.act === 'enter') {
      user(el, 'enter', el.value);
    } else if (el.dataset.act === 'select') {
      user(el, 'select', JSON.parse(el.value));
    } else if (el.dataset.act === 'cell') {
      // A drop-down cell of an enumeration sends its entry's value, an edit cell its text.
      act({
        do: 'cell', control: el.dataset.control, item: el.dataset.item, name: el.dataset.name,
        index: el.dataset.index.split(',').map(Number),
        value: el.dataset.json ? JSON.parse(el.value) : el.value,
      });
    }
  });

  // The window's size, less the side panel, is what a host window would offer the page.
  function offerSize() {
    if (!view || !page) return;
    const rect = view.getBoundingClientRect();
    const right = side ? side.getBoundingClientRect().left : window.innerWidth;
    const w = Math.max(0, Math.round((right - rect.left - 12) * TWIPS_PER_PIXEL));
    const h = Math.max(0, Math.round((window.innerHeight - rect.top - 12) * TWIPS_PER_PIXEL));
    const offered = w + ',' + h;
    if (document.body.dataset.offered === offered) return;
    document.body.dataset.offered = offered;
    act({do: 'resize', width: w, height: h});
  }

  let timer = null;
  window.addEventListener('resize', () => {
    clearTimeout(timer);
    timer = setTimeout(offerSize, 200);
  });

  if (view) {
    place(view);
    offerSize();
  }
})();
