// What a new data folder starts with: the sample staff account and its characters.
import { hashPassword } from './secrets.js';
import { newAccount } from './stores/accounts.js';
import type { Data } from './stores/dataFile.js';
import { sampleCharacters } from './world.js';

export interface SampleAccount {
  username: string;
  password: string;
}

export async function seedSampleAccount(data: Data, sample: SampleAccount): Promise<void> {
  const password = await hashPassword(sample.password);
  let nextCharacter = data.next_character_id;
  const characters = sampleCharacters(() => nextCharacter++);
  data.next_character_id = nextCharacter;
  newAccount(data, {
    type: 'vexmoor',
    username: sample.username,
    password,
    admin: true,
    tokens: 12_480,
    paid_tokens: 9_600,
    characters,
    created_at: new Date(Date.now() - 40 * 24 * 60 * 60 * 1000).toISOString(),
  });
}
