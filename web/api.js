// The window's routes on the local server. The token of this run comes in the
// page's address once; it is kept for the tab and sent with every request,
// and every request of the window goes through this module (but the first
// snapshot, which the page's head asks for before any module has loaded).
const TOKEN_KEY = 'kel-prefs-token';

function readToken() {
  const params = new URLSearchParams(location.search);
  const fromAddress = params.get('token');
  if (fromAddress) {
    sessionStorage.setItem(TOKEN_KEY, fromAddress);
    history.replaceState(null, '', location.pathname);
  }
  return sessionStorage.getItem(TOKEN_KEY) || '';
}

const token = readToken();
let queue = Promise.resolve();
// The first snapshot, asked by the page's head while the modules loaded
// (index.html): the first request for the snapshot takes it.
let firstSnapshot = window.kelFirstSnapshot;
delete window.kelFirstSnapshot;

// The host takes the token only from this header, never from an address.
function request(route, init = {}) {
  if (route === 'snapshot' && firstSnapshot) {
    const asked = firstSnapshot;
    firstSnapshot = null;
    return asked;
  }
  return fetch(`/api/${route}`, { ...init, headers: { ...init.headers, 'X-KEL-Token': token } });
}

async function send(route, body) {
  const response = await request(route, body === undefined ? {} : {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(body),
  });
  if (!response.ok) throw new Error(`${route}: the server answered ${response.status} ${await response.text()}`);
  return response.json();
}

// Beside the queue: the question a waiting action raised, and its answer.
export const ask = (route, body) => send(route, body);

// Actions reach the window one at a time, in the order the user made them.
// A body given as a function is read when its action is sent, after the
// answers before it were taken in.
export function call(route, body) {
  const result = queue.then(() => send(route, typeof body === 'function' ? body() : body));
  queue = result.catch(() => undefined);
  return result;
}

async function failureOf(response) {
  const text = await response.text();
  try { return JSON.parse(text).error || text; } catch { return text; }
}

// What a route that answers from the local machine (a listing, the fonts)
// gives, or an Error with the route's message.
export async function hostJson(route) {
  const response = await request(route);
  if (!response.ok) throw new Error(await failureOf(response));
  return response.json();
}

// An image of the installation's icon folders, as a URL the page may show
// (an image cannot be loaded by its address, which would carry no token).
// Each name is fetched once; a failed one is asked again next time.
const images = new Map();
export function imageUrl(name) {
  if (!images.has(name)) {
    images.set(name, request(`image?name=${encodeURIComponent(name)}`).then(async (response) => {
      if (!response.ok) throw new Error(await failureOf(response));
      return URL.createObjectURL(await response.blob());
    }));
    images.get(name).catch(() => images.delete(name));
  }
  return images.get(name);
}
